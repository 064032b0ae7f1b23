'use strict';
// Small anti-aliased vector rasteriser plus PNG/TIFF writers. Hand-rolled so the
// art is a pure function of these scripts: no image tool whose version could
// change the output by a pixel.

const fs = require('fs');
const { PNG } = require('pngjs');

// ---- coverage masks -------------------------------------------------------

class Mask {
  constructor(w, h) {
    this.w = w;
    this.h = h;
    this.a = new Float32Array(w * h);
  }
  clone() {
    const m = new Mask(this.w, this.h);
    m.a.set(this.a);
    return m;
  }
  get(x, y) {
    if (x < 0 || y < 0 || x >= this.w || y >= this.h) return 0;
    return this.a[y * this.w + x];
  }
  union(o) {
    const m = this.clone();
    for (let i = 0; i < m.a.length; i++) m.a[i] = m.a[i] + o.a[i] - m.a[i] * o.a[i];
    return m;
  }
  minus(o) {
    const m = this.clone();
    for (let i = 0; i < m.a.length; i++) m.a[i] *= 1 - o.a[i];
    return m;
  }
  times(o) {
    const m = this.clone();
    for (let i = 0; i < m.a.length; i++) m.a[i] *= o.a[i];
    return m;
  }
  scale(k) {
    const m = this.clone();
    for (let i = 0; i < m.a.length; i++) m.a[i] = Math.min(1, m.a[i] * k);
    return m;
  }
  shift(dx, dy) {
    const m = new Mask(this.w, this.h);
    for (let y = 0; y < this.h; y++)
      for (let x = 0; x < this.w; x++) m.a[y * this.w + x] = this.get(x - dx, y - dy);
    return m;
  }
  // Grey-scale dilation by a disc: grows a shape for outlines.
  dilate(r) {
    const m = new Mask(this.w, this.h);
    const R = Math.ceil(r);
    const offs = [];
    for (let dy = -R; dy <= R; dy++)
      for (let dx = -R; dx <= R; dx++) {
        const d = Math.hypot(dx, dy);
        if (d <= r + 0.5) offs.push([dx, dy, Math.min(1, r + 0.5 - d)]);
      }
    for (let y = 0; y < this.h; y++)
      for (let x = 0; x < this.w; x++) {
        let v = 0;
        for (const [dx, dy, k] of offs) {
          const s = this.get(x + dx, y + dy) * k;
          if (s > v) v = s;
        }
        m.a[y * this.w + x] = v;
      }
    return m;
  }
  // Three box passes approximate a Gaussian; used for soft shadows.
  blur(r) {
    let m = this.clone();
    for (let pass = 0; pass < 3; pass++) {
      const t = new Mask(this.w, this.h);
      for (let y = 0; y < this.h; y++)
        for (let x = 0; x < this.w; x++) {
          let s = 0;
          for (let d = -r; d <= r; d++) s += m.get(x + d, y);
          t.a[y * this.w + x] = s / (2 * r + 1);
        }
      const u = new Mask(this.w, this.h);
      for (let y = 0; y < this.h; y++)
        for (let x = 0; x < this.w; x++) {
          let s = 0;
          for (let d = -r; d <= r; d++) s += t.get(x, y + d);
          u.a[y * this.w + x] = s / (2 * r + 1);
        }
      m = u;
    }
    return m;
  }
}

// Fills polygons (arrays of [x, y]) into a mask. Horizontal coverage is exact,
// vertical coverage uses SUB sub-scanlines: plenty for small art.
const SUB = 16;
function fill(w, h, polys, rule = 'nonzero') {
  const m = new Mask(w, h);
  const edges = [];
  let minY = Infinity;
  let maxY = -Infinity;
  for (const p of polys) {
    for (let i = 0; i < p.length; i++) {
      const [x0, y0] = p[i];
      const [x1, y1] = p[(i + 1) % p.length];
      if (y0 === y1) continue;
      edges.push(y0 < y1 ? [x0, y0, x1, y1, 1] : [x1, y1, x0, y0, -1]);
      minY = Math.min(minY, y0, y1);
      maxY = Math.max(maxY, y0, y1);
    }
  }
  if (!edges.length) return m;
  const row = new Float32Array(w + 1);
  const y0 = Math.max(0, Math.floor(minY));
  const y1 = Math.min(h - 1, Math.ceil(maxY));
  for (let py = y0; py <= y1; py++) {
    row.fill(0);
    for (let s = 0; s < SUB; s++) {
      const sy = py + (s + 0.5) / SUB;
      const xs = [];
      for (const [ax, ay, bx, by, dir] of edges) {
        if (sy < ay || sy >= by) continue;
        xs.push([ax + ((sy - ay) * (bx - ax)) / (by - ay), dir]);
      }
      if (!xs.length) continue;
      xs.sort((p, q) => p[0] - q[0]);
      let wind = 0;
      for (let i = 0; i < xs.length - 1; i++) {
        wind += xs[i][1];
        const inside = rule === 'evenodd' ? (i + 1) % 2 === 1 : wind !== 0;
        if (!inside) continue;
        const a = Math.max(0, xs[i][0]);
        const b = Math.min(w, xs[i + 1][0]);
        if (b <= a) continue;
        for (let px = Math.floor(a); px < b && px < w; px++) {
          const o = Math.min(b, px + 1) - Math.max(a, px);
          if (o > 0) row[px] += o / SUB;
        }
      }
    }
    for (let x = 0; x < w; x++) m.a[py * w + x] = Math.min(1, row[x]);
  }
  return m;
}

// ---- shapes (all return arrays of polygons) -------------------------------

function signedArea(p) {
  let s = 0;
  for (let i = 0; i < p.length; i++) {
    const [x0, y0] = p[i];
    const [x1, y1] = p[(i + 1) % p.length];
    s += x0 * y1 - x1 * y0;
  }
  return s / 2;
}
// Same orientation everywhere so that overlapping pieces unite under nonzero.
function orient(p) {
  return signedArea(p) < 0 ? p.slice().reverse() : p;
}

function rect(x, y, w, h) {
  return [[[x, y], [x + w, y], [x + w, y + h], [x, y + h]]];
}
function ellipse(cx, cy, rx, ry, n = 96) {
  const p = [];
  for (let i = 0; i < n; i++) {
    const t = (i / n) * 2 * Math.PI;
    p.push([cx + rx * Math.cos(t), cy + ry * Math.sin(t)]);
  }
  return [orient(p)];
}
function circle(cx, cy, r, n = 96) {
  return ellipse(cx, cy, r, r, n);
}
// A ring is an outer circle with a reversed inner one: a hole under nonzero.
function ring(cx, cy, r0, r1, n = 96) {
  return [circle(cx, cy, r1, n)[0], circle(cx, cy, r0, n)[0].slice().reverse()];
}
function star(cx, cy, rOut, rIn, points, rot = -Math.PI / 2) {
  const p = [];
  for (let i = 0; i < points * 2; i++) {
    const r = i % 2 ? rIn : rOut;
    const t = rot + (i * Math.PI) / points;
    p.push([cx + r * Math.cos(t), cy + r * Math.sin(t)]);
  }
  return [orient(p)];
}
function poly(pts) {
  return [orient(pts)];
}
// Thick polyline as quads plus round joins; fill with nonzero to unite them.
function stroke(pts, width, { closed = false, caps = true } = {}) {
  const out = [];
  const r = width / 2;
  const n = closed ? pts.length : pts.length - 1;
  for (let i = 0; i < n; i++) {
    const [x0, y0] = pts[i];
    const [x1, y1] = pts[(i + 1) % pts.length];
    const len = Math.hypot(x1 - x0, y1 - y0);
    if (len === 0) continue;
    const nx = (-(y1 - y0) / len) * r;
    const ny = ((x1 - x0) / len) * r;
    out.push(orient([[x0 + nx, y0 + ny], [x1 + nx, y1 + ny], [x1 - nx, y1 - ny], [x0 - nx, y0 - ny]]));
  }
  for (let i = 0; i < pts.length; i++) {
    const end = i === 0 || i === pts.length - 1;
    if (!closed && end && !caps) continue;
    out.push(circle(pts[i][0], pts[i][1], r, 24)[0]);
  }
  return out;
}
function arcPoints(cx, cy, rx, ry, t0, t1, n = 64) {
  const p = [];
  for (let i = 0; i <= n; i++) {
    const t = t0 + ((t1 - t0) * i) / n;
    p.push([cx + rx * Math.cos(t), cy + ry * Math.sin(t)]);
  }
  return p;
}

// Flattens an opentype.js path into polygons, keeping the font's own contour
// orientation so counters stay holes.
function flattenPath(path, steps = 12) {
  const polys = [];
  let cur = [];
  let x = 0;
  let y = 0;
  for (const c of path.commands) {
    if (c.type === 'M') {
      if (cur.length > 2) polys.push(cur);
      cur = [[c.x, c.y]];
      x = c.x;
      y = c.y;
    } else if (c.type === 'L') {
      cur.push([c.x, c.y]);
      x = c.x;
      y = c.y;
    } else if (c.type === 'Q') {
      for (let i = 1; i <= steps; i++) {
        const t = i / steps;
        const u = 1 - t;
        cur.push([u * u * x + 2 * u * t * c.x1 + t * t * c.x, u * u * y + 2 * u * t * c.y1 + t * t * c.y]);
      }
      x = c.x;
      y = c.y;
    } else if (c.type === 'C') {
      for (let i = 1; i <= steps; i++) {
        const t = i / steps;
        const u = 1 - t;
        cur.push([
          u * u * u * x + 3 * u * u * t * c.x1 + 3 * u * t * t * c.x2 + t * t * t * c.x,
          u * u * u * y + 3 * u * u * t * c.y1 + 3 * u * t * t * c.y2 + t * t * t * c.y,
        ]);
      }
      x = c.x;
      y = c.y;
    } else if (c.type === 'Z') {
      if (cur.length > 2) polys.push(cur);
      cur = [];
    }
  }
  if (cur.length > 2) polys.push(cur);
  return polys;
}

function transform(polys, f) {
  return polys.map((p) => p.map(([x, y]) => f(x, y)));
}

// ---- RGBA canvas ------------------------------------------------------------

class Canvas {
  constructor(w, h, bg = [0, 0, 0, 0]) {
    this.w = w;
    this.h = h;
    this.px = new Float32Array(w * h * 4); // straight alpha, 0..255 colour, 0..1 alpha
    for (let i = 0; i < w * h; i++) this.px.set(bg, i * 4);
  }
  // Composites a fill (colour [r,g,b] / [r,g,b,a] or function (x,y) -> colour)
  // through a coverage mask with source-over.
  paint(mask, fillStyle, opacity = 1) {
    const fn = typeof fillStyle === 'function' ? fillStyle : () => fillStyle;
    for (let y = 0; y < this.h; y++)
      for (let x = 0; x < this.w; x++) {
        const cov = mask.a[y * this.w + x] * opacity;
        if (cov <= 0) continue;
        const c = fn(x + 0.5, y + 0.5);
        const sa = cov * (c.length > 3 ? c[3] : 1);
        if (sa <= 0) continue;
        const i = (y * this.w + x) * 4;
        const da = this.px[i + 3];
        const oa = sa + da * (1 - sa);
        for (let k = 0; k < 3; k++)
          this.px[i + k] = (c[k] * sa + this.px[i + k] * da * (1 - sa)) / oa;
        this.px[i + 3] = oa;
      }
  }
  fillPolys(polys, fillStyle, opacity = 1, rule = 'nonzero') {
    this.paint(fill(this.w, this.h, polys, rule), fillStyle, opacity);
  }
  get(x, y) {
    const i = (y * this.w + x) * 4;
    return [this.px[i], this.px[i + 1], this.px[i + 2], this.px[i + 3]];
  }
  set(x, y, c) {
    const i = (y * this.w + x) * 4;
    this.px[i] = c[0];
    this.px[i + 1] = c[1];
    this.px[i + 2] = c[2];
    this.px[i + 3] = c.length > 3 ? c[3] : 1;
  }
  bytes() {
    const out = Buffer.alloc(this.w * this.h * 4);
    for (let i = 0; i < this.w * this.h; i++) {
      for (let k = 0; k < 3; k++) out[i * 4 + k] = clamp255(this.px[i * 4 + k]);
      out[i * 4 + 3] = clamp255(this.px[i * 4 + 3] * 255);
    }
    return out;
  }
}

function clamp255(v) {
  return Math.max(0, Math.min(255, Math.round(v)));
}

function writePng(canvas, file) {
  const png = new PNG({ width: canvas.w, height: canvas.h });
  const bytes = canvas.bytes();
  bytes.copy(png.data);
  // opaque pictures go out as plain RGB
  let opaque = true;
  for (let i = 3; i < bytes.length; i += 4) if (bytes[i] !== 255) opaque = false;
  fs.writeFileSync(file, PNG.sync.write(png, { colorType: opaque ? 2 : 6, inputColorType: 6 }));
}

function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const c = new Canvas(png.width, png.height);
  for (let i = 0; i < png.width * png.height; i++)
    c.px.set([png.data[i * 4], png.data[i * 4 + 1], png.data[i * 4 + 2], png.data[i * 4 + 3] / 255], i * 4);
  return c;
}

// Baseline uncompressed RGB TIFF, little-endian, one strip: the plainest form,
// which every libtiff (and so Qt's TIFF plugin) reads.
function writeTiffRgb(canvas, file) {
  const { w, h } = canvas;
  const rgba = canvas.bytes();
  const pixels = Buffer.alloc(w * h * 3);
  for (let i = 0; i < w * h; i++) {
    pixels[i * 3] = rgba[i * 4];
    pixels[i * 3 + 1] = rgba[i * 4 + 1];
    pixels[i * 3 + 2] = rgba[i * 4 + 2];
  }
  const tags = [
    [256, 3, 1, w], // ImageWidth
    [257, 3, 1, h], // ImageLength
    [258, 3, 3, 'bps'], // BitsPerSample 8,8,8
    [259, 3, 1, 1], // Compression: none
    [262, 3, 1, 2], // Photometric: RGB
    [273, 4, 1, 'strip'], // StripOffsets
    [277, 3, 1, 3], // SamplesPerPixel
    [278, 3, 1, h], // RowsPerStrip
    [279, 4, 1, pixels.length], // StripByteCounts
    [282, 5, 1, 'xres'], // XResolution
    [283, 5, 1, 'yres'], // YResolution
    [284, 3, 1, 1], // PlanarConfiguration: chunky
    [296, 3, 1, 2], // ResolutionUnit: inch
  ];
  const ifdOff = 8;
  const ifdSize = 2 + tags.length * 12 + 4;
  const bpsOff = ifdOff + ifdSize;
  const xresOff = bpsOff + 6;
  const yresOff = xresOff + 8;
  const stripOff = yresOff + 8;
  const buf = Buffer.alloc(stripOff + pixels.length);
  buf.write('II', 0, 'ascii');
  buf.writeUInt16LE(42, 2);
  buf.writeUInt32LE(ifdOff, 4);
  buf.writeUInt16LE(tags.length, ifdOff);
  tags.forEach(([tag, type, count, value], i) => {
    const o = ifdOff + 2 + i * 12;
    buf.writeUInt16LE(tag, o);
    buf.writeUInt16LE(type, o + 2);
    buf.writeUInt32LE(count, o + 4);
    const v = { bps: bpsOff, strip: stripOff, xres: xresOff, yres: yresOff }[value] ?? value;
    if (type === 3 && count === 1) buf.writeUInt16LE(v, o + 8);
    else buf.writeUInt32LE(v, o + 8);
  });
  buf.writeUInt32LE(0, ifdOff + 2 + tags.length * 12); // no further IFD
  [8, 8, 8].forEach((b, i) => buf.writeUInt16LE(b, bpsOff + i * 2));
  buf.writeUInt32LE(72, xresOff);
  buf.writeUInt32LE(1, xresOff + 4);
  buf.writeUInt32LE(72, yresOff);
  buf.writeUInt32LE(1, yresOff + 4);
  pixels.copy(buf, stripOff);
  fs.writeFileSync(file, buf);
}

// ---- colour helpers -----------------------------------------------------------

function mix(a, b, t) {
  return a.map((v, i) => v + ((b[i] ?? v) - v) * t);
}
function shade(c, k) {
  return c.slice(0, 3).map((v) => v * k);
}
function tint(c, k) {
  return c.slice(0, 3).map((v) => v + (255 - v) * k);
}

// Seeded PRNG so textures come out the same on every run.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// n + 1 points along the quadratic Bezier curve from p0 to p1 pulled towards k.
function quadraticPoints(p0, k, p1, n) {
  const out = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const u = 1 - t;
    out.push([u * u * p0[0] + 2 * u * t * k[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * k[1] + t * t * p1[1]]);
  }
  return out;
}

module.exports = {
  quadraticPoints,
  Mask,
  Canvas,
  fill,
  rect,
  ellipse,
  circle,
  ring,
  star,
  poly,
  stroke,
  arcPoints,
  flattenPath,
  transform,
  orient,
  writePng,
  readPng,
  writeTiffRgb,
  mix,
  shade,
  tint,
  rng,
};
