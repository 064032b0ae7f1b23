'use strict';
// Writes the flags, title picture and dialog tile into data/qvs/.
//   node make-art.js [--sheet FILE]   (--sheet also writes a 3x contact sheet of the flags)

const path = require('path');
const R = require('./raster');
const { FLAGS } = require('./flags');
const { title } = require('./title');
const { backPattern } = require('./background');

const OUT = path.resolve(__dirname, '../../data/qvs');

function contactSheet(flags, file) {
  const k = 3;
  const gap = 12;
  const cols = 5;
  const fw = flags[0].w * k;
  const fh = flags[0].h * k;
  const sheet = new R.Canvas(cols * (fw + gap) + gap, 2 * (fh + gap) + gap, [200, 200, 196, 1]);
  flags.forEach((f, i) => {
    const ox = gap + (i % cols) * (fw + gap);
    const oy = gap + Math.floor(i / cols) * (fh + gap);
    for (let y = 0; y < fh; y++)
      for (let x = 0; x < fw; x++) sheet.set(ox + x, oy + y, f.get(Math.floor(x / k), Math.floor(y / k)));
  });
  R.writePng(sheet, file);
}

function main() {
  const args = process.argv.slice(2);
  const made = [];
  for (const [name, draw] of FLAGS) {
    const c = draw();
    R.writePng(c, path.join(OUT, name));
    made.push(c);
    console.log('wrote', name);
  }
  R.writePng(title(), path.join(OUT, 'title.png'));
  console.log('wrote title.png');
  R.writeTiffRgb(backPattern(), path.join(OUT, 'back_pattern.tif'));
  console.log('wrote back_pattern.tif');
  const i = args.indexOf('--sheet');
  if (i >= 0) {
    contactSheet(made, args[i + 1]);
    console.log('wrote', args[i + 1]);
  }
}

main();
