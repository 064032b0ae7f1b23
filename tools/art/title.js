'use strict';
// The start dialog's title picture: a tilted globe of invented continents
// with troop-movement arrows, a kestrel crossing it, and the game's name.

const path = require('path');
const opentype = require('opentype.js');
const R = require('./raster');

const W = 352;
const H = 236;
const FONT_DIR = process.env.KESTROVA_FONT_DIR || '/usr/share/fonts/truetype/dejavu';

// ---- smooth 3D value noise for the continents ---------------------------------

function makeNoise(seed) {
  const rand = R.rng(seed);
  const N = 256;
  const perm = new Uint8Array(N * 2);
  const vals = new Float32Array(N);
  for (let i = 0; i < N; i++) {
    perm[i] = i;
    vals[i] = rand();
  }
  for (let i = N - 1; i > 0; i--) {
    const j = Math.floor(rand() * (i + 1));
    [perm[i], perm[j]] = [perm[j], perm[i]];
  }
  for (let i = 0; i < N; i++) perm[N + i] = perm[i];
  const lat = (x, y, z) => vals[perm[(perm[(perm[x & 255] + y) & 255] + z) & 255]];
  const fade = (t) => t * t * (3 - 2 * t);
  const noise = (x, y, z) => {
    const xi = Math.floor(x);
    const yi = Math.floor(y);
    const zi = Math.floor(z);
    const u = fade(x - xi);
    const v = fade(y - yi);
    const w = fade(z - zi);
    let s = 0;
    for (let dz = 0; dz < 2; dz++)
      for (let dy = 0; dy < 2; dy++)
        for (let dx = 0; dx < 2; dx++)
          s +=
            lat(xi + dx, yi + dy, zi + dz) *
            (dx ? u : 1 - u) *
            (dy ? v : 1 - v) *
            (dz ? w : 1 - w);
    return s;
  };
  return (x, y, z) => {
    let s = 0;
    let amp = 0.5;
    let f = 1;
    for (let o = 0; o < 5; o++) {
      s += amp * noise(x * f + 17.3 * o, y * f, z * f);
      amp *= 0.5;
      f *= 2.03;
    }
    return s;
  };
}

// ---- the globe ------------------------------------------------------------

function drawGlobe(c, cx, cy, r) {
  const land = makeNoise(7);
  const tilt = (-23 * Math.PI) / 180;
  const spin = (35 * Math.PI) / 180;
  const light = normalize([-0.55, -0.6, 0.6]);
  const ocean = [26, 58, 98];
  const oceanLit = [62, 112, 156];
  const soil = [112, 120, 64];
  const soilLit = [186, 178, 112];
  const grid = [226, 232, 210];
  const gridStep = Math.PI / 6;
  const SEA = 0.55; // noise level of the coastline
  const SS = 4;
  for (let py = Math.floor(cy - r) - 1; py <= Math.ceil(cy + r) + 1; py++)
    for (let px = Math.floor(cx - r) - 1; px <= Math.ceil(cx + r) + 1; px++) {
      let acc = [0, 0, 0];
      let n = 0;
      for (let sy = 0; sy < SS; sy++)
        for (let sx = 0; sx < SS; sx++) {
          const x = (px + (sx + 0.5) / SS - cx) / r;
          const y = (py + (sy + 0.5) / SS - cy) / r;
          const d2 = x * x + y * y;
          if (d2 >= 1) continue;
          const z = Math.sqrt(1 - d2);
          // view space -> globe space: tilt the axis, then spin about it
          const y1 = y * Math.cos(tilt) - z * Math.sin(tilt);
          const z1 = y * Math.sin(tilt) + z * Math.cos(tilt);
          const x2 = x * Math.cos(spin) + z1 * Math.sin(spin);
          const z2 = -x * Math.sin(spin) + z1 * Math.cos(spin);
          const latv = Math.asin(-y1);
          const lonv = Math.atan2(x2, z2);
          const lit = Math.max(0, x * light[0] + y * light[1] + z * light[2]);
          const shadeK = 0.35 + 0.65 * lit;
          const h = land(x2 * 1.9 + 3, y1 * 1.9, z2 * 1.9);
          // land where the noise rises above sea level; the poles turn pale as ice
          let col;
          if (h > SEA) {
            const t = Math.min(1, (h - SEA) / 0.15);
            col = R.mix(R.mix(soil, soilLit, shadeK), [150, 140, 84], t * 0.3 * shadeK);
          } else {
            const coast = Math.max(0, 1 - (SEA - h) / 0.03);
            col = R.mix(R.mix(ocean, oceanLit, shadeK), R.mix(ocean, oceanLit, 1), coast * 0.25);
          }
          if (Math.abs(latv) > 1.25) col = R.mix(col, R.mix([150, 170, 186], [236, 240, 240], shadeK), 0.85);
          // graticule: angular distance to the nearest parallel / meridian, in pixels
          const dLat = Math.abs(latv - Math.round(latv / gridStep) * gridStep) * r;
          const dLon = Math.abs(lonv - Math.round(lonv / gridStep) * gridStep) * r * Math.cos(latv);
          const gl = Math.min(dLat, dLon);
          if (gl < 0.55) col = R.mix(col, grid, 0.42 * (0.5 + 0.5 * lit));
          // a soft glint from the light
          const glint = Math.pow(lit, 18) * 0.35;
          col = R.mix(col, [255, 255, 250], glint);
          acc = acc.map((v, i) => v + col[i]);
          n++;
        }
      if (!n) continue;
      const cov = n / (SS * SS);
      if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
      blendPixel(c, px, py, acc.map((v) => v / n), cov);
    }
}

function blendPixel(c, x, y, col, a) {
  const [r, g, b, da] = c.get(x, y);
  const oa = a + da * (1 - a);
  c.set(x, y, [
    (col[0] * a + r * da * (1 - a)) / oa,
    (col[1] * a + g * da * (1 - a)) / oa,
    (col[2] * a + b * da * (1 - a)) / oa,
    oa,
  ]);
}

function normalize(v) {
  const l = Math.hypot(...v);
  return v.map((x) => x / l);
}

// ---- arrows of troop movement ----------------------------------------------------

// A campaign arrow: tapering shaft, broad head at the end point.
function arrowPolys(p0, k, p1, w0, w1, headW, headL) {
  const pts = R.quadraticPoints(p0, k, p1, 48);
  // stop the shaft where the head begins
  let len = 0;
  const lens = [0];
  for (let i = 1; i < pts.length; i++) {
    len += Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
    lens.push(len);
  }
  const left = [];
  const right = [];
  let baseIdx = pts.length - 1;
  while (baseIdx > 0 && len - lens[baseIdx] < headL) baseIdx--;
  for (let i = 0; i <= baseIdx; i++) {
    const a = pts[Math.max(0, i - 1)];
    const b = pts[Math.min(pts.length - 1, i + 1)];
    const dl = Math.hypot(b[0] - a[0], b[1] - a[1]);
    const nx = -(b[1] - a[1]) / dl;
    const ny = (b[0] - a[0]) / dl;
    const w = (w0 + (w1 - w0) * (lens[i] / lens[baseIdx])) / 2;
    left.push([pts[i][0] + nx * w, pts[i][1] + ny * w]);
    right.push([pts[i][0] - nx * w, pts[i][1] - ny * w]);
  }
  const base = pts[baseIdx];
  const tip = pts[pts.length - 1];
  const dl = Math.hypot(tip[0] - base[0], tip[1] - base[1]);
  const nx = -(tip[1] - base[1]) / dl;
  const ny = (tip[0] - base[0]) / dl;
  const head = [
    ...left,
    [base[0] + (nx * headW) / 2, base[1] + (ny * headW) / 2],
    tip,
    [base[0] - (nx * headW) / 2, base[1] - (ny * headW) / 2],
    ...right.reverse(),
  ];
  return R.poly(head);
}

function drawArrow(c, polys, fillCol) {
  const body = R.fill(c.w, c.h, polys);
  c.paint(body.dilate(1.6).minus(body), [40, 12, 10], 0.9);
  c.paint(body, fillCol);
}

// ---- the kestrel --------------------------------------------------------------------

// Seen from below: narrow pointed wings, long slightly fanned tail. Right half
// in unit coordinates (x to the right wing tip, y towards the tail), mirrored.
const KESTREL_HALF = [
  [0, -0.36],
  [0.04, -0.345],
  [0.06, -0.28],
  [0.1, -0.2],
  [0.22, -0.2],
  [0.38, -0.215],
  [0.5, -0.2],
  [0.64, -0.14],
  [0.8, -0.04],
  [1.0, 0.1, true], // wing tip stays sharp
  [0.84, 0.065],
  [0.66, 0.075],
  [0.48, 0.11],
  [0.3, 0.15],
  [0.12, 0.18],
  [0.075, 0.25],
  [0.1, 0.48],
  [0.135, 0.55],
  [0.12, 0.585],
  [0.06, 0.6],
  [0, 0.6],
];

// Corner cutting that leaves points flagged sharp in place.
function chaikin(pts, rounds) {
  let p = pts;
  for (let r = 0; r < rounds; r++) {
    const q = [];
    for (let i = 0; i < p.length; i++) {
      const a = p[i];
      const b = p[(i + 1) % p.length];
      if (a[2]) q.push(a);
      else q.push([0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]]);
      if (!b[2]) q.push([0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]]);
    }
    p = q;
  }
  return p;
}

function kestrelPolys(cx, cy, span, angle) {
  const half = KESTREL_HALF;
  const full = [...half, ...half.slice(1, -1).reverse().map(([x, y, k]) => [-x, y, k])];
  const smooth = chaikin(full, 3);
  const s = span / 2;
  const ca = Math.cos(angle);
  const sa = Math.sin(angle);
  return R.poly(smooth.map(([x, y]) => [cx + s * (x * ca - y * sa), cy + s * (x * sa + y * ca)]));
}

// ---- text ----------------------------------------------------------------------------

function textPolys(font, str, size, tracking) {
  const polys = [];
  let x = 0;
  for (const ch of str) {
    const g = font.charToGlyph(ch);
    polys.push(...R.flattenPath(g.getPath(x, 0, size), 10));
    x += (g.advanceWidth / font.unitsPerEm) * size + tracking;
  }
  return { polys, width: x - tracking };
}

function bounds(polys) {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (const p of polys)
    for (const [x, y] of p) {
      x0 = Math.min(x0, x);
      y0 = Math.min(y0, y);
      x1 = Math.max(x1, x);
      y1 = Math.max(y1, y);
    }
  return { x0, y0, x1, y1 };
}

// Lays a string out so its ink box is centred on cx with its cap top at top,
// shrunk if needed to fit maxWidth.
function placeText(font, str, size, tracking, cx, top, maxWidth = Infinity) {
  let { polys } = textPolys(font, str, size, tracking);
  let b = bounds(polys);
  if (b.x1 - b.x0 > maxWidth) {
    const k = maxWidth / (b.x1 - b.x0);
    polys = textPolys(font, str, size * k, tracking * k).polys;
    b = bounds(polys);
  }
  const dx = cx - (b.x0 + b.x1) / 2;
  const dy = top - b.y0;
  return { polys: R.transform(polys, (x, y) => [x + dx, y + dy]), top, bottom: b.y1 + dy };
}

function title() {
  const c = new R.Canvas(W, H);
  const serif = opentype.loadSync(path.join(FONT_DIR, 'DejaVuSerifCondensed-Bold.ttf'));
  const sans = opentype.loadSync(path.join(FONT_DIR, 'DejaVuSans-Bold.ttf'));

  const gcx = 176;
  const gcy = 84;
  const gr = 76;

  // soft shadow under the globe, then a brass rim around it
  const disc = R.fill(W, H, R.circle(gcx, gcy, gr + 4, 180));
  c.paint(disc.shift(3, 4).blur(3), [20, 16, 10], 0.45);
  c.paint(disc, [70, 48, 20]);
  c.paint(R.fill(W, H, R.circle(gcx, gcy, gr + 2.6, 180)), (x, y) =>
    R.mix([236, 206, 120], [150, 100, 36], Math.min(1, Math.max(0, (y - (gcy - gr)) / (2 * gr)))),
  );
  c.paint(R.fill(W, H, R.circle(gcx, gcy, gr + 0.8, 180)), [50, 34, 14]);
  drawGlobe(c, gcx, gcy, gr);

  // two thrusts converging on a front line
  drawArrow(c, arrowPolys([112, 128], [128, 64], [186, 52], 4, 10, 22, 18), [206, 36, 28]);
  drawArrow(c, arrowPolys([240, 134], [248, 96], [206, 84], 3, 8, 18, 15), [232, 214, 168]);

  // the kestrel sweeps over the upper right of the globe
  const bird = R.fill(W, H, kestrelPolys(270, 40, 112, -0.38));
  c.paint(bird.shift(3, 4).blur(2), [10, 10, 10], 0.35);
  c.paint(bird.dilate(1.2).minus(bird), [236, 226, 196], 0.85);
  c.paint(bird, (x, y) => R.mix([44, 40, 38], [16, 14, 14], Math.min(1, Math.max(0, (y - 10) / 60))));

  // the name: warm gold letters with a dark edge, overlapping the globe's foot
  const name = placeText(serif, 'KESTROVA', 72, 3, W / 2, 146, W - 14);
  const ink = R.fill(W, H, name.polys);
  const edge = ink.dilate(2.6);
  c.paint(edge.shift(2, 3).blur(2), [0, 0, 0], 0.5);
  c.paint(edge, [34, 22, 10]);
  const t0 = name.top;
  const t1 = name.bottom;
  c.paint(ink, (x, y) => {
    const t = (y - t0) / (t1 - t0);
    if (t < 0.48) return R.mix([255, 242, 186], [232, 184, 72], t / 0.48);
    return R.mix([196, 128, 30], [240, 190, 84], (t - 0.48) / 0.52);
  });
  // a bright bevel along the letters' top edges
  c.paint(ink.minus(ink.shift(0, 1)), [255, 250, 222], 0.6);

  const tag = placeText(sans, 'WORLD  WAR  STRATEGY', 11, 2.2, W / 2, name.bottom + 10);
  const tagInk = R.fill(W, H, tag.polys);
  c.paint(tagInk.dilate(1.4), [246, 240, 224], 0.8);
  c.paint(tagInk, [60, 40, 22]);
  const lineY = (tag.top + tag.bottom) / 2;
  const tb = bounds(tag.polys);
  c.fillPolys(R.rect(tb.x0 - 44, lineY - 0.5, 34, 1.4), [120, 80, 30]);
  c.fillPolys(R.rect(tb.x1 + 10, lineY - 0.5, 34, 1.4), [120, 80, 30]);
  return c;
}

module.exports = { title, kestrelPolys, W, H };
