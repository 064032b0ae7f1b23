// Minimal image writers: an 8-bit grey TIFF for the game's rasters and an RGB
// PNG for previews. Written here so the generator needs no native module.
import { deflateSync } from 'node:zlib';

const ROWS_PER_STRIP = 32;

// Grey TIFF, "0 = black" photometric, deflate strips. Qt loads it as
// Grayscale8, so the blue byte after conversion to RGB32 is the stored value.
// With predictor, each row stores differences from its left neighbour
// (TIFF's horizontal predictor), which deflates smooth shading much better.
export function encodeGreyTiff(width, height, pixels, description, { predictor = false } = {}) {
  const strips = [];
  for (let y = 0; y < height; y += ROWS_PER_STRIP) {
    const rows = Math.min(ROWS_PER_STRIP, height - y);
    let strip = pixels.subarray(y * width, (y + rows) * width);
    if (predictor) {
      const differences = Uint8Array.from(strip);
      for (let r = 0; r < rows; r++) {
        for (let x = width - 1; x > 0; x--) differences[r * width + x] = (strip[r * width + x] - strip[r * width + x - 1]) & 0xff;
      }
      strip = differences;
    }
    strips.push(deflateSync(strip, { level: 9 }));
  }
  const ASCII = 2;
  const SHORT = 3;
  const LONG = 4;
  const entries = [ // [tag, type, values], sorted by tag as TIFF requires
    [256, LONG, [width]], // ImageWidth
    [257, LONG, [height]], // ImageLength
    [258, SHORT, [8]], // BitsPerSample
    [259, SHORT, [8]], // Compression: Adobe deflate
    [262, SHORT, [1]], // PhotometricInterpretation: BlackIsZero
    [270, ASCII, Buffer.from(`${description}\0`, 'latin1')], // ImageDescription
    [273, LONG, strips.map(() => 0)], // StripOffsets, filled in below
    [277, SHORT, [1]], // SamplesPerPixel
    [278, LONG, [ROWS_PER_STRIP]], // RowsPerStrip
    [279, LONG, strips.map((s) => s.length)], // StripByteCounts
    [284, SHORT, [1]], // PlanarConfiguration: contiguous
    ...(predictor ? [[317, SHORT, [2]]] : []), // Predictor: horizontal differencing
  ];
  const byteSize = ([, type, values]) => values.length * (type === ASCII ? 1 : type === SHORT ? 2 : 4);
  const outOfLine = (e) => (byteSize(e) > 4 ? (byteSize(e) + 1) & ~1 : 0);

  // Layout: header, IFD, values too long for the IFD, then the strips.
  const ifdEnd = 8 + 2 + entries.length * 12 + 4;
  let pos = ifdEnd + entries.reduce((a, e) => a + outOfLine(e), 0);
  const offsets = entries.find((e) => e[0] === 273)[2];
  strips.forEach((s, i) => { offsets[i] = pos; pos += s.length; });

  const out = Buffer.alloc(pos);
  out.write('II', 0, 'latin1');
  out.writeUInt16LE(42, 2);
  out.writeUInt32LE(8, 4);
  out.writeUInt16LE(entries.length, 8);
  let extra = ifdEnd;
  entries.forEach((e, i) => {
    const [tag, type, values] = e;
    const at = 10 + i * 12;
    out.writeUInt16LE(tag, at);
    out.writeUInt16LE(type, at + 2);
    out.writeUInt32LE(values.length, at + 4);
    let p = at + 8;
    if (outOfLine(e)) { out.writeUInt32LE(extra, p); p = extra; extra += outOfLine(e); }
    if (type === ASCII) values.copy(out, p);
    else if (type === SHORT) values.forEach((v, k) => out.writeUInt16LE(v, p + 2 * k));
    else values.forEach((v, k) => out.writeUInt32LE(v, p + 4 * k));
  });
  out.writeUInt32LE(0, ifdEnd - 4); // no further image
  strips.forEach((s, i) => s.copy(out, offsets[i]));
  return out;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// rgb: width * height * 3 bytes.
export function encodeRgbPng(width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 3 + 1)] = 0;
    Buffer.from(rgb.buffer, rgb.byteOffset + y * width * 3, width * 3).copy(raw, y * (width * 3 + 1) + 1);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // colour type: RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
