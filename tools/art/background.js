'use strict';
// The tile laid under every dialog: light map paper with a faint survey grid.
// All noise wraps at the tile size, so the tile repeats without seams. Kept
// within a few levels of its base tone, as black dialog text sits on it.

const R = require('./raster');

const SIZE = 128;
const BASE = [234, 229, 215];

// Value noise on a lattice of `cells` cells that wraps around the tile.
function periodicNoise(rand, cells) {
  const lattice = new Float32Array(cells * cells).map(() => rand());
  const fade = (t) => t * t * (3 - 2 * t);
  return (x, y) => {
    const fx = (x / SIZE) * cells;
    const fy = (y / SIZE) * cells;
    const x0 = Math.floor(fx);
    const y0 = Math.floor(fy);
    const u = fade(fx - x0);
    const v = fade(fy - y0);
    const at = (i, j) => lattice[(((j % cells) + cells) % cells) * cells + (((i % cells) + cells) % cells)];
    const a = at(x0, y0) * (1 - u) + at(x0 + 1, y0) * u;
    const b = at(x0, y0 + 1) * (1 - u) + at(x0 + 1, y0 + 1) * u;
    return a * (1 - v) + b * v - 0.5;
  };
}

function backPattern() {
  const rand = R.rng(20240611);
  const octaves = [
    [periodicNoise(rand, 4), 5.0],
    [periodicNoise(rand, 8), 3.0],
    [periodicNoise(rand, 16), 2.0],
    [periodicNoise(rand, 32), 1.5],
  ];
  // long soft fibres: noise stretched along x
  const fibre = periodicNoise(rand, 64);
  const c = new R.Canvas(SIZE, SIZE, [...BASE, 1]);
  for (let y = 0; y < SIZE; y++)
    for (let x = 0; x < SIZE; x++) {
      let d = 0;
      for (const [n, amp] of octaves) d += n(x, y) * amp;
      d += fibre(x / 8, y) * 2.2;
      d += (rand() - 0.5) * 2.6; // paper grain
      // survey grid every 32 px, a shade stronger every 64 px
      const onMinor = x % 32 === 16 || y % 32 === 16;
      const onMajor = x % 64 === 16 || y % 64 === 16;
      if (onMajor) d -= 9;
      else if (onMinor) d -= 5;
      // warm slightly where the paper is darker, as old paper does
      c.set(x, y, [BASE[0] + d, BASE[1] + d * 1.05, BASE[2] + d * 1.25, 1]);
    }
  return c;
}

module.exports = { backPattern, SIZE };
