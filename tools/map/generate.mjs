// Builds the game's two map rasters, data/qvs/frontier.tif (country index of
// every pixel) and data/qvs/bump.tif (hill-shaded relief), from Natural Earth
// borders and ETOPO5 elevations. See README.md beside this file.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { geoContains, geoPath } from 'd3-geo';
import { geoMiller } from 'd3-geo-projection';
import { feature } from 'topojson-client';
import { FRONTIER, GAME_COUNTRIES, NATURAL_EARTH_TO_GAME, SEA } from './mapping.mjs';
import { encodeGreyTiff, encodeRgbPng } from './images.mjs';
import { readNetcdf } from './netcdf.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const WIDTH = 1160;
const HEIGHT = 740;

// Calls visit(j) for every pixel j among the 3 x 3 around pixel i (i itself
// included) that lies on the map.
function forEachNeighbour8(i, visit) {
  const x = i % WIDTH;
  const y = (i - x) / WIDTH;
  for (let dy = -1; dy <= 1; dy++) {
    for (let dx = -1; dx <= 1; dx++) {
      const xx = x + dx;
      const yy = y + dy;
      if (xx < 0 || yy < 0 || xx >= WIDTH || yy >= HEIGHT) continue;
      visit(yy * WIDTH + xx);
    }
  }
}
// 360 degrees over the full width (the game counts 35 km per pixel, true at
// the equator); the same scale vertically keeps shapes undistorted there.
const SCALE = WIDTH / (2 * Math.PI);
// Puts the map's edge at 169 W, in the Bering Strait, so Russia stays whole.
const ROTATE = -11;
// Countries smaller than this grow around their centre so they can be clicked.
const MIN_PIXELS = 12;

// Elevation look: exaggeration for the slopes, light from the north-west.
const EXAGGERATION = 35;
const SEA_EXAGGERATION = 6;
const LIGHT_AZIMUTH = (315 * Math.PI) / 180;
const LIGHT_ALTITUDE = (45 * Math.PI) / 180;
const EARTH_RADIUS = 6371000;

// factor 1 is the game's raster; the display rasters use DISPLAY_FACTOR.
function makeProjection(factor = 1) {
  return geoMiller()
    .scale(SCALE * factor)
    .translate([(WIDTH * factor) / 2, (HEIGHT * factor) / 2])
    .rotate([ROTATE, 0])
    .precision(0); // no resampling: shared borders project to identical points
}

// Collects the projected rings of a geometry as arrays of [x, y].
function projectRings(projection, geometry) {
  const rings = [];
  let ring = null;
  const context = {
    moveTo(x, y) { ring = [[x, y]]; rings.push(ring); },
    lineTo(x, y) { ring.push([x, y]); },
    closePath() { ring = null; },
    arc() {},
  };
  geoPath(projection, context)(geometry);
  return rings;
}

// Even-odd fill at pixel centres; a pixel on a shared border goes to exactly
// one side because both sides see the same edge.
function fillRings(rings, onPixel, width = WIDTH, height = HEIGHT) {
  const crossings = Array.from({ length: height }, () => []);
  for (const ring of rings) {
    for (let i = 0; i < ring.length; i++) {
      const [x1, y1] = ring[i];
      const [x2, y2] = ring[(i + 1) % ring.length];
      if (y1 === y2) continue;
      const lo = Math.min(y1, y2);
      const hi = Math.max(y1, y2);
      for (let row = Math.max(0, Math.ceil(lo - 0.5)); row < height && row + 0.5 < hi; row++) {
        const yc = row + 0.5;
        crossings[row].push(x1 + ((yc - y1) * (x2 - x1)) / (y2 - y1));
      }
    }
  }
  for (let row = 0; row < height; row++) {
    const xs = crossings[row].sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const first = Math.max(0, Math.ceil(xs[k] - 0.5));
      const end = Math.min(width, Math.ceil(xs[k + 1] - 0.5));
      for (let col = first; col < end; col++) onPixel(row * width + col);
    }
  }
}

function pointInPolygon([px, py], polygon) {
  let inside = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const [xi, yi] = polygon[i];
    const [xj, yj] = polygon[j];
    if ((yi > py) !== (yj > py) && px < ((xj - xi) * (py - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function countPixels(raster) {
  const counts = new Array(256).fill(0);
  for (const v of raster) counts[v]++;
  return counts;
}

function rasteriseCountries(projection, topology, width = WIDTH, height = HEIGHT) {
  const raster = new Uint8Array(width * height).fill(SEA);
  const source = new Int16Array(width * height).fill(-1); // feature of each pixel, for reports
  const rows = new Map();
  for (const row of NATURAL_EARTH_TO_GAME) {
    if (!rows.has(row.ne)) rows.set(row.ne, []);
    rows.get(row.ne).push(row);
  }
  const features = feature(topology, topology.objects.countries).features;
  const seen = new Set();
  let overlaps = 0;
  const paint = (geometry, index, featureNumber) => {
    fillRings(projectRings(projection, geometry), (i) => {
      if (raster[i] !== SEA) overlaps++;
      raster[i] = index;
      source[i] = featureNumber;
    }, width, height);
  };
  for (const [featureNumber, f] of features.entries()) {
    const name = f.properties.name;
    const [main, ...parts] = rows.get(name) ?? [];
    if (!main) throw new Error(`Natural Earth feature "${name}" is missing from the mapping table`);
    seen.add(name);
    if (main.index === SEA) continue;
    const polygons = f.geometry.type === 'MultiPolygon' ? f.geometry.coordinates : [f.geometry.coordinates];
    const byPoint = parts.filter((p) => p.polygonAt);
    const found = new Set();
    for (const coordinates of polygons) {
      const polygon = { type: 'Polygon', coordinates };
      const part = byPoint.find((p) => geoContains(polygon, p.polygonAt));
      if (part) found.add(part);
      paint(polygon, part ? part.index : main.index, featureNumber);
    }
    for (const part of byPoint) {
      if (!found.has(part)) throw new Error(`"${name}" has no polygon at ${part.polygonAt} for index ${part.index}`);
    }
    for (const part of parts.filter((p) => p.region)) {
      let moved = 0;
      for (let i = 0; i < raster.length; i++) {
        if (raster[i] !== main.index || source[i] !== featureNumber) continue;
        const lonLat = projection.invert([(i % width) + 0.5, Math.floor(i / width) + 0.5]);
        if (pointInPolygon(lonLat, part.region)) { raster[i] = part.index; moved++; }
      }
      if (!moved) throw new Error(`region of "${name}" for index ${part.index} holds no pixel`);
    }
  }
  for (const name of rows.keys()) {
    if (!seen.has(name)) throw new Error(`mapping table names "${name}", which the data lacks`);
  }
  if (overlaps) console.warn(`warning: ${overlaps} pixels claimed by two features`);

  // Natural Earth's land is the union of its countries: any land pixel left
  // unassigned would be a gap between two neighbours' polygons.
  const land = new Uint8Array(width * height);
  fillRings(projectRings(projection, feature(topology, topology.objects.land)), (i) => { land[i] = 1; }, width, height);
  for (const f of features) {
    if (rows.get(f.properties.name)[0].index === SEA) {
      fillRings(projectRings(projection, f), (i) => { land[i] = 0; }, width, height);
    }
  }
  let gaps = 0;
  for (let i = 0; i < raster.length; i++) if (land[i] && raster[i] === SEA) gaps++;
  if (gaps) console.warn(`warning: ${gaps} land pixels fell between countries`);
  return { raster, source, featureNames: features.map((f) => f.properties.name) };
}

// The game puts a country at the middle of its bounding box, so a far island
// (Hawaii, the Canaries, Reunion, the Falklands) would move it off its own
// land: pieces of a country that are small and lie far from the rest of it
// become sea. A piece stays if it is large, or within REMOTE_PIXELS of a piece
// that stays (so archipelagos chain).
const LARGE_PIECE = 40;
const REMOTE_PIXELS = 25;
function dropRemotePieces(raster, source, featureNames, projection) {
  const dropped = [];
  const remotePixels = new Map();
  const piece = new Int32Array(raster.length).fill(-1);
  const dist = new Int32Array(raster.length);
  for (const index of GAME_COUNTRIES.keys()) {
    const pieces = [];
    for (let start = 0; start < raster.length; start++) {
      if (raster[start] !== index || piece[start] >= 0) continue;
      const pixels = [start];
      piece[start] = pieces.length;
      for (let k = 0; k < pixels.length; k++) {
        const i = pixels[k];
        forEachNeighbour8(i, (j) => {
          if (raster[j] === index && piece[j] < 0) { piece[j] = pieces.length; pixels.push(j); }
        });
      }
      pieces.push(pixels);
    }
    if (pieces.length < 2) continue;
    // Breadth-first search in chessboard steps from the pieces that stay.
    const kept = new Set();
    const queue = [];
    const keep = (p) => {
      kept.add(p);
      for (const i of pieces[p]) { dist[i] = 0; queue.push(i); }
    };
    const largest = pieces.reduce((best, p, k) => (p.length > pieces[best].length ? k : best), 0);
    dist.fill(-1);
    pieces.forEach((p, k) => { if (k === largest || p.length >= LARGE_PIECE) keep(k); });
    for (let head = 0; head < queue.length; head++) {
      const i = queue[head];
      if (dist[i] >= REMOTE_PIXELS) continue;
      forEachNeighbour8(i, (j) => {
        if (raster[j] === index && !kept.has(piece[j])) keep(piece[j]);
        else if (dist[j] < 0) { dist[j] = dist[i] + 1; queue.push(j); }
      });
    }
    pieces.forEach((pixels, k) => {
      if (kept.has(k)) return;
      const names = new Set(pixels.map((i) => featureNames[source[i]]));
      for (const i of pixels) {
        const key = `${featureNames[source[i]]}|${index}`;
        remotePixels.set(key, (remotePixels.get(key) ?? 0) + 1);
      }
      const [lon, lat] = projection.invert([(pixels[0] % WIDTH) + 0.5, Math.floor(pixels[0] / WIDTH) + 0.5]);
      for (const i of pixels) raster[i] = SEA;
      dropped.push({ country: GAME_COUNTRIES.get(index), features: [...names], pixels: pixels.length, lon, lat });
    });
    for (const p of pieces) for (const i of p) piece[i] = -1;
  }
  return { dropped, remotePixels };
}

// Inland specks of one or two pixels (the Fergana valley's enclaves, ragged
// border bits) would only show as black dots once frontiers are drawn: they
// join the neighbour they touch most. Islands and small countries stay.
function absorbEnclaveSpecks(raster) {
  const counts = countPixels(raster);
  const seen = new Uint8Array(raster.length);
  const absorbed = [];
  for (let start = 0; start < raster.length; start++) {
    const index = raster[start];
    if (index === SEA || seen[start]) continue;
    const piece = [start];
    const around = new Map();
    seen[start] = 1;
    for (let k = 0; k < piece.length; k++) {
      const i = piece[k];
      const x = i % WIDTH;
      for (const j of [x > 0 ? i - 1 : -1, x + 1 < WIDTH ? i + 1 : -1, i - WIDTH, i + WIDTH]) {
        if (j < 0 || j >= raster.length) continue;
        if (raster[j] === index) {
          if (!seen[j]) { seen[j] = 1; piece.push(j); }
        } else {
          around.set(raster[j], (around.get(raster[j]) ?? 0) + 1);
        }
      }
    }
    if (piece.length > 2 || counts[index] < 4 * MIN_PIXELS || around.has(SEA)) continue;
    const [host] = [...around].sort((a, b) => b[1] - a[1] || a[0] - b[0])[0];
    for (const i of piece) raster[i] = host;
    counts[index] -= piece.length;
    counts[host] += piece.length;
    absorbed.push(`${GAME_COUNTRIES.get(index)} ${piece.length} in ${GAME_COUNTRIES.get(host)}`);
  }
  return absorbed;
}

// Grows every country under MIN_PIXELS outwards from its own pixels, nearest
// to its centre first, taking sea first and never land of another small
// country, so it keeps its shape and place and can be clicked.
function enlargeSmallCountries(raster) {
  const counts = countPixels(raster);
  const grown = [];
  for (const index of GAME_COUNTRIES.keys()) {
    if (counts[index] === 0) throw new Error(`country ${index} (${GAME_COUNTRIES.get(index)}) has no pixel`);
    if (counts[index] >= MIN_PIXELS) continue;
    let sx = 0;
    let sy = 0;
    for (let i = 0; i < raster.length; i++) {
      if (raster[i] === index) { sx += i % WIDTH; sy += Math.floor(i / WIDTH); }
    }
    const cx = sx / counts[index];
    const cy = sy / counts[index];
    const before = counts[index];
    while (counts[index] < MIN_PIXELS) {
      let best = null;
      for (let i = 0; i < raster.length; i++) {
        const owner = raster[i];
        if (owner === index || (owner !== SEA && counts[owner] < 10 * MIN_PIXELS)) continue;
        const x = i % WIDTH;
        const y = Math.floor(i / WIDTH);
        if (Math.abs(x - cx) > 8 || Math.abs(y - cy) > 8) continue;
        let touches = false;
        for (let dy = -1; dy <= 1 && !touches; dy++) {
          for (let dx = -1; dx <= 1 && !touches; dx++) {
            const xx = x + dx;
            const yy = y + dy;
            touches = xx >= 0 && yy >= 0 && xx < WIDTH && yy < HEIGHT && raster[yy * WIDTH + xx] === index;
          }
        }
        if (!touches) continue;
        const d = (x - cx) ** 2 + (y - cy) ** 2 + (owner === SEA ? 0 : 0.5);
        if (!best || d < best.d) best = { i, d, owner };
      }
      if (!best) throw new Error(`cannot enlarge ${GAME_COUNTRIES.get(index)}`);
      raster[best.i] = index;
      counts[index]++;
      counts[best.owner]--;
    }
    grown.push(`${GAME_COUNTRIES.get(index)} ${before} -> ${counts[index]}`);
  }
  return grown;
}

// One-pixel frontier lines: where two countries touch, the larger one gives
// up its pixel, so a small country never loses ground to its borders. The
// display rasters pass the game's counts, so the same side gives way.
function drawFrontiers(raster, width = WIDTH, height = HEIGHT, counts = countPixels(raster)) {
  const bigger = (a, b) => (counts[a] > counts[b] || (counts[a] === counts[b] && a < b) ? a : b);
  const out = Uint8Array.from(raster);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const a = raster[i];
      if (a === SEA) continue;
      for (const j of [x + 1 < width ? i + 1 : -1, y + 1 < height ? i + width : -1]) {
        if (j < 0) continue;
        const b = raster[j];
        if (b === SEA || b === a) continue;
        out[bigger(a, b) === a ? i : j] = FRONTIER;
      }
    }
  }
  return out;
}

function readEtopo(path) {
  const nc = readNetcdf(path);
  return { xs: nc.variables.ETOPO05_X.read(), ys: nc.variables.ETOPO05_Y.read(), z: nc.variables.ROSE.read() };
}

// Mean ETOPO5 elevation over each map pixel's footprint.
function sampleElevation(projection, { xs, ys, z }) {
  const nx = xs.length;
  const ny = ys.length;
  const dx = (xs[nx - 1] - xs[0]) / (nx - 1);
  const dy = (ys[ny - 1] - ys[0]) / (ny - 1);
  const out = new Float32Array(WIDTH * HEIGHT);
  const latOf = (row) => projection.invert([WIDTH / 2, row])[1];
  const lonOf = (col) => projection.invert([col, HEIGHT / 2])[0];
  for (let row = 0; row < HEIGHT; row++) {
    const latTop = latOf(row);
    const latBottom = latOf(row + 1);
    let j0 = Math.ceil((latBottom - ys[0]) / dy);
    let j1 = Math.floor((latTop - ys[0]) / dy);
    if (j1 < j0) j0 = j1 = Math.round(((latTop + latBottom) / 2 - ys[0]) / dy);
    for (let col = 0; col < WIDTH; col++) {
      // Longitudes of the pixel's edges, unwrapped so that west < east.
      const west = lonOf(col);
      let east = lonOf(col + 1);
      if (east < west) east += 360;
      let i0 = Math.ceil((west - xs[0]) / dx);
      let i1 = Math.floor((east - xs[0]) / dx);
      if (i1 < i0) i0 = i1 = Math.round(((west + east) / 2 - xs[0]) / dx);
      let sum = 0;
      let n = 0;
      for (let j = j0; j <= j1; j++) {
        const base = Math.min(ny - 1, Math.max(0, j)) * nx;
        for (let i = i0; i <= i1; i++) {
          sum += z[base + (((i % nx) + nx) % nx)];
          n++;
        }
      }
      out[row * WIDTH + col] = sum / n;
    }
  }
  return out;
}

// Hill shading: flat land 240 and lit slopes up to 255; the sea darkens with
// depth from about 235 on the shelves to about 150 in the deep ocean, so it
// stays blue, and carries a weaker shading of its own.
// step: the distance in pixels of the central differences; the display
// relief passes DISPLAY_FACTOR, so its slopes are taken over the same ground
// as the game's and the relief looks the same at every zoom (and ETOPO5's
// flat-country steps do not show as terraces).
function shadeRelief(projection, frontier, elevation, width = WIDTH, height = HEIGHT, step = 1) {
  const isLand = (i) => frontier[i] !== SEA;
  // Unit vector towards the light; image x grows east and y grows south.
  const light = [
    Math.cos(LIGHT_ALTITUDE) * Math.sin(LIGHT_AZIMUTH),
    -Math.cos(LIGHT_ALTITUDE) * Math.cos(LIGHT_AZIMUTH),
    Math.sin(LIGHT_ALTITUDE),
  ];
  const flat = light[2];

  // Land and sea are shaded from separate surfaces so that the coastline
  // itself is not drawn as a cliff; land pixels outside the data's land are
  // held at sea level, and sea pixels (Antarctica included) below it.
  const landZ = new Float32Array(elevation.length);
  const seaZ = new Float32Array(elevation.length);
  for (let i = 0; i < elevation.length; i++) {
    landZ[i] = isLand(i) ? Math.max(0, elevation[i]) : 0;
    seaZ[i] = isLand(i) ? 0 : Math.min(-50, elevation[i]);
  }
  const pixelMetres = (2 * Math.PI * EARTH_RADIUS) / width;
  const bump = new Uint8Array(elevation.length);
  for (let y = 0; y < height; y++) {
    const lat = (projection.invert([width / 2, y + 0.5])[1] * Math.PI) / 180;
    const mx = pixelMetres * Math.cos(lat);
    const my = pixelMetres * Math.cos(0.8 * lat);
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const land = isLand(i);
      const z = land ? landZ : seaZ;
      const at = (xx, yy) => z[Math.min(height - 1, Math.max(0, yy)) * width + Math.min(width - 1, Math.max(0, xx))];
      const k = land ? EXAGGERATION : SEA_EXAGGERATION;
      const gx = (k * (at(x + step, y) - at(x - step, y))) / (2 * step * mx);
      const gy = (k * (at(x, y + step) - at(x, y - step))) / (2 * step * my);
      const lit = (-gx * light[0] - gy * light[1] + light[2]) / Math.sqrt(1 + gx * gx + gy * gy) - flat;
      let value;
      if (land) {
        value = 240 + Math.sign(lit) * Math.abs(lit) ** 0.6 * (lit > 0 ? 40 : 150);
        value = Math.min(255, Math.max(70, value));
      } else {
        const depth = -seaZ[i];
        const deep = Math.log(1 + depth / 400) / Math.log(1 + 6000 / 400);
        value = 238 - 88 * Math.min(1, deep) + lit * 60;
        value = Math.min(240, Math.max(140, value));
      }
      bump[i] = Math.round(value);
    }
  }
  return bump;
}

function preview(frontier, bump, path, width = WIDTH, height = HEIGHT) {
  const rgb = new Uint8Array(width * height * 3);
  const colour = (index) => {
    if (index === SEA) return [20, 40, 120];
    if (index === FRONTIER) return [0, 0, 0];
    const h = (index * 0.618034) % 1;
    const s = 0.45 + 0.35 * ((index * 7) % 3) / 2;
    const f = (n) => {
      const k = (n + h * 6) % 6;
      return 255 * (0.92 - 0.92 * s * Math.max(0, Math.min(k, 4 - k, 1)));
    };
    return [f(5), f(3), f(1)];
  };
  for (let i = 0; i < frontier.length; i++) {
    const c = colour(frontier[i]);
    for (let k = 0; k < 3; k++) rgb[3 * i + k] = Math.floor((c[k] * bump[i]) / 255);
  }
  writeFileSync(path, encodeRgbPng(width, height, rgb));
}

// The mapping table for data/README.md, with the pixels each row ends with.
function markdownTable(rowPixels, remotePixels) {
  const lines = [
    '| Natural Earth feature | index | game country | pixels | why |',
    '|---|---|---|---|---|',
  ];
  const sorted = [...NATURAL_EARTH_TO_GAME].sort((a, b) => a.index - b.index || a.ne.localeCompare(b.ne));
  for (const row of sorted) {
    const game = row.index === SEA ? '(sea)' : GAME_COUNTRIES.get(row.index);
    const name = row.part ? `${row.ne}: ${row.part}` : row.ne;
    const key = `${row.ne}|${row.index}`;
    let pixels = row.index === SEA ? '' : String(rowPixels.get(key) ?? 0);
    if (remotePixels.has(key)) pixels += ` (${remotePixels.get(key)} remote, as sea)`;
    lines.push(`| ${name} | ${row.index} | ${game} | ${pixels} | ${row.why ?? ''} |`);
  }
  return lines.join('\n');
}

function buildFrontier(projection, topology) {
  const { raster, source, featureNames } = rasteriseCountries(projection, topology);
  // Each step's result, so the display rasters can take the same decisions.
  const rasterised = Uint8Array.from(raster);
  const { dropped: remote, remotePixels } = dropRemotePieces(raster, source, featureNames, projection);
  const afterRemote = Uint8Array.from(raster);
  const specks = absorbEnclaveSpecks(raster);
  const afterSpecks = Uint8Array.from(raster);
  const countsBeforeGrowth = countPixels(raster);
  const grown = enlargeSmallCountries(raster);
  const rowPixels = new Map();
  for (let i = 0; i < raster.length; i++) {
    if (raster[i] === SEA || source[i] < 0) continue;
    const key = `${featureNames[source[i]]}|${raster[i]}`;
    rowPixels.set(key, (rowPixels.get(key) ?? 0) + 1);
  }
  const frontier = drawFrontiers(raster);

  const counts = countPixels(frontier);
  for (let v = 0; v < 256; v++) {
    if (counts[v] && v !== FRONTIER && v !== SEA && !GAME_COUNTRIES.has(v)) throw new Error(`stray value ${v}`);
  }
  for (const index of GAME_COUNTRIES.keys()) {
    if (counts[index] < 9) throw new Error(`${GAME_COUNTRIES.get(index)} has only ${counts[index]} pixels`);
  }
  const steps = { rasterised, afterRemote, afterSpecks, countsBeforeGrowth, owners: raster, ownerCounts: countPixels(raster) };
  return { frontier, counts, remote, remotePixels, specks, grown, rowPixels, steps };
}

// The display rasters: DISPLAY_FACTOR times the game's resolution, from the
// same sources. The game raster stays the only source of the rules, so every
// decision is the game's: a display pixel may name a country only where the
// game raster names it within one game pixel.
const DISPLAY_FACTOR = 4;
const DISPLAY_WIDTH = WIDTH * DISPLAY_FACTOR;
const DISPLAY_HEIGHT = HEIGHT * DISPLAY_FACTOR;

// True when the game raster names `index` at game pixel (gx, gy) or one of
// its eight neighbours.
function gameNamesNear(game, gx, gy, index) {
  for (let dy = -1; dy <= 1; dy++) {
    const yy = gy + dy;
    if (yy < 0 || yy >= HEIGHT) continue;
    for (let dx = -1; dx <= 1; dx++) {
      const xx = gx + dx;
      if (xx >= 0 && xx < WIDTH && game[yy * WIDTH + xx] === index) return true;
    }
  }
  return false;
}

// Small countries grow as in the game, around their own centre and from sea
// or a large neighbour, DISPLAY_FACTOR times wider; a grown pixel must lie
// where the game raster names the country.
function enlargeDisplayCountries(fine, game, steps) {
  const F = DISPLAY_FACTOR;
  const grown = [];
  for (const index of GAME_COUNTRIES.keys()) {
    if (steps.countsBeforeGrowth[index] >= MIN_PIXELS) continue;
    let n = 0;
    let sx = 0;
    let sy = 0;
    for (let i = 0; i < fine.length; i++) {
      if (fine[i] === index) { n++; sx += i % DISPLAY_WIDTH; sy += Math.floor(i / DISPLAY_WIDTH); }
    }
    if (!n) throw new Error(`${GAME_COUNTRIES.get(index)} has no display pixel to grow from`);
    const cx = sx / n;
    const cy = sy / n;
    const target = MIN_PIXELS * F * F;
    const before = n;
    const reach = 8 * F;
    const x0 = Math.max(0, Math.floor(cx - reach));
    const x1 = Math.min(DISPLAY_WIDTH - 1, Math.ceil(cx + reach));
    const y0 = Math.max(0, Math.floor(cy - reach));
    const y1 = Math.min(DISPLAY_HEIGHT - 1, Math.ceil(cy + reach));
    while (n < target) {
      let best = null;
      for (let y = y0; y <= y1; y++) {
        for (let x = x0; x <= x1; x++) {
          const i = y * DISPLAY_WIDTH + x;
          const owner = fine[i];
          if (owner === index) continue;
          if (owner !== SEA && (owner === FRONTIER || steps.ownerCounts[owner] < 10 * MIN_PIXELS)) continue;
          if (Math.abs(x - cx) > reach || Math.abs(y - cy) > reach) continue;
          let touches = false;
          for (let dy = -1; dy <= 1 && !touches; dy++) {
            for (let dx = -1; dx <= 1 && !touches; dx++) {
              const xx = x + dx;
              const yy = y + dy;
              touches = xx >= 0 && yy >= 0 && xx < DISPLAY_WIDTH && yy < DISPLAY_HEIGHT &&
                fine[yy * DISPLAY_WIDTH + xx] === index;
            }
          }
          if (!touches || !gameNamesNear(game, Math.floor(x / F), Math.floor(y / F), index)) continue;
          const d = (x - cx) ** 2 + (y - cy) ** 2 + (owner === SEA ? 0 : 0.5 * F * F);
          if (!best || d < best.d) best = { i, d };
        }
      }
      if (!best) break; // the game's own disc is full
      fine[best.i] = index;
      n++;
    }
    grown.push(`${GAME_COUNTRIES.get(index)} ${before} -> ${n}`);
  }
  return grown;
}

function buildDisplayFrontier(topology, game, steps) {
  const F = DISPLAY_FACTOR;
  const projection = makeProjection(F);
  const { raster: fine } = rasteriseCountries(projection, topology, DISPLAY_WIDTH, DISPLAY_HEIGHT);
  const gameOf = (i) => Math.floor(Math.floor(i / DISPLAY_WIDTH) / F) * WIDTH + Math.floor((i % DISPLAY_WIDTH) / F);

  // The game's remote pieces and specks, game pixel by game pixel.
  let remote = 0;
  let specks = 0;
  for (let i = 0; i < fine.length; i++) {
    const g = gameOf(i);
    if (steps.rasterised[g] !== steps.afterRemote[g] && fine[i] === steps.rasterised[g]) {
      fine[i] = steps.afterRemote[g];
      remote++;
    }
    if (steps.afterRemote[g] !== steps.afterSpecks[g] && fine[i] === steps.afterRemote[g]) {
      fine[i] = steps.afterSpecks[g];
      specks++;
    }
  }
  const grown = enlargeDisplayCountries(fine, game, steps);

  // What the game raster does not name nearby takes the game's owner there:
  // islands too small or too far for the game, slivers past a game border.
  let corrected = 0;
  for (let i = 0; i < fine.length; i++) {
    const c = fine[i];
    if (c === SEA || c === FRONTIER) continue;
    const x = Math.floor((i % DISPLAY_WIDTH) / F);
    const y = Math.floor(Math.floor(i / DISPLAY_WIDTH) / F);
    if (gameNamesNear(game, x, y, c)) continue;
    const owner = steps.owners[y * WIDTH + x];
    let value = owner;
    if (owner !== SEA && !gameNamesNear(game, x, y, owner)) {
      // The game's owner here is all frontier nearby: the most common country around.
      const around = new Map();
      for (let dy = -1; dy <= 1; dy++) {
        for (let dx = -1; dx <= 1; dx++) {
          const xx = x + dx;
          const yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= WIDTH || yy >= HEIGHT) continue;
          const v = game[yy * WIDTH + xx];
          if (v !== SEA && v !== FRONTIER) around.set(v, (around.get(v) ?? 0) + 1);
        }
      }
      const sorted = [...around].sort((a, b) => b[1] - a[1] || a[0] - b[0]);
      value = sorted.length ? sorted[0][0] : FRONTIER;
    }
    fine[i] = value;
    corrected++;
  }

  const frontier = drawFrontiers(fine, DISPLAY_WIDTH, DISPLAY_HEIGHT, steps.ownerCounts);
  const counts = countPixels(frontier);
  for (let v = 0; v < 256; v++) {
    if (counts[v] && v !== FRONTIER && v !== SEA && !GAME_COUNTRIES.has(v)) throw new Error(`stray display value ${v}`);
  }
  for (const index of GAME_COUNTRIES.keys()) {
    if (!counts[index]) throw new Error(`${GAME_COUNTRIES.get(index)} has no display pixel`);
  }
  return { frontier, projection, remote, specks, grown, corrected };
}

// Catmull-Rom interpolation of ETOPO5 at each display pixel's centre: the
// grid (4320 columns for the world) is coarser than the display raster.
function interpolateElevation(projection, { xs, ys, z }, width, height) {
  const nx = xs.length;
  const ny = ys.length;
  const dx = (xs[nx - 1] - xs[0]) / (nx - 1);
  const dy = (ys[ny - 1] - ys[0]) / (ny - 1);
  const weights = (t) => [
    ((-t + 2) * t - 1) * t / 2,
    ((3 * t - 5) * t * t + 2) / 2,
    ((-3 * t + 4) * t + 1) * t / 2,
    (t - 1) * t * t / 2,
  ];
  const columns = [];
  for (let col = 0; col < width; col++) {
    let u = (projection.invert([col + 0.5, height / 2])[0] - xs[0]) / dx;
    u = ((u % nx) + nx) % nx;
    const i = Math.floor(u);
    columns.push({ w: weights(u - i), at: [-1, 0, 1, 2].map((k) => (((i + k) % nx) + nx) % nx) });
  }
  const out = new Float32Array(width * height);
  for (let row = 0; row < height; row++) {
    const v = (projection.invert([width / 2, row + 0.5])[1] - ys[0]) / dy;
    const j = Math.floor(v);
    const wy = weights(v - j);
    const bases = [-1, 0, 1, 2].map((k) => Math.min(ny - 1, Math.max(0, j + k)) * nx);
    for (let col = 0; col < width; col++) {
      const { w, at } = columns[col];
      let sum = 0;
      for (let b = 0; b < 4; b++) {
        const base = bases[b];
        sum += wy[b] * (w[0] * z[base + at[0]] + w[1] * z[base + at[1]] + w[2] * z[base + at[2]] + w[3] * z[base + at[3]]);
      }
      out[row * width + col] = sum;
    }
  }
  return out;
}

function main() {
  const { values } = parseArgs({
    options: {
      out: { type: 'string', default: resolve(here, '../../data/qvs') },
      etopo: { type: 'string', default: '/usr/share/ferret-vis/data/etopo5.cdf' },
      preview: { type: 'string' },
      'display-preview': { type: 'string' },
      'game-only': { type: 'boolean', default: false },
      'mapping-table': { type: 'boolean', default: false },
    },
  });
  const projection = makeProjection();
  const topology = JSON.parse(readFileSync(resolve(here, 'node_modules/world-atlas/countries-50m.json'), 'utf8'));
  const { frontier, counts, remote, remotePixels, specks, grown, rowPixels, steps } = buildFrontier(projection, topology);
  if (values['mapping-table']) {
    console.log(markdownTable(rowPixels, remotePixels));
    return;
  }
  const etopo = readEtopo(values.etopo);
  const bump = shadeRelief(projection, frontier, sampleElevation(projection, etopo));

  mkdirSync(values.out, { recursive: true });
  writeFileSync(resolve(values.out, 'frontier.tif'),
    encodeGreyTiff(WIDTH, HEIGHT, frontier, 'Kestrova country index per pixel: 0 frontier, 1 sea, 2-158 countries'));
  writeFileSync(resolve(values.out, 'bump.tif'),
    encodeGreyTiff(WIDTH, HEIGHT, bump, 'Kestrova relief shading: 255 full colour, 0 black'));
  if (values.preview) preview(frontier, bump, values.preview);

  for (const r of remote) {
    console.log(`remote piece dropped: ${r.country}, ${r.pixels} px of ${r.features.join('/')} at ${r.lon.toFixed(1)}, ${r.lat.toFixed(1)}`);
  }
  console.log(`inland specks joined to a neighbour: ${specks.join(', ') || 'none'}`);
  console.log(`enlarged: ${grown.join(', ') || 'none'}`);
  const smallest = [...GAME_COUNTRIES.keys()].sort((a, b) => counts[a] - counts[b]).slice(0, 12);
  console.log(`smallest: ${smallest.map((i) => `${GAME_COUNTRIES.get(i)} ${counts[i]}`).join(', ')}`);
  console.log(`wrote frontier.tif and bump.tif to ${values.out}`);
  if (values['game-only']) return;

  const display = buildDisplayFrontier(topology, frontier, steps);
  const displayBump = shadeRelief(display.projection, display.frontier,
    interpolateElevation(display.projection, etopo, DISPLAY_WIDTH, DISPLAY_HEIGHT), DISPLAY_WIDTH, DISPLAY_HEIGHT,
    DISPLAY_FACTOR);
  writeFileSync(resolve(values.out, 'frontier4x.tif'),
    encodeGreyTiff(DISPLAY_WIDTH, DISPLAY_HEIGHT, display.frontier,
      'Kestrova country index per display pixel, 4 x the game raster: 0 frontier, 1 sea, 2-158 countries'));
  writeFileSync(resolve(values.out, 'bump4x.tif'),
    encodeGreyTiff(DISPLAY_WIDTH, DISPLAY_HEIGHT, displayBump,
      'Kestrova relief shading, 4 x the game raster: 255 full colour, 0 black', { predictor: true }));
  if (values['display-preview']) {
    preview(display.frontier, displayBump, values['display-preview'], DISPLAY_WIDTH, DISPLAY_HEIGHT);
  }
  console.log(`display: ${display.remote} px of remote pieces and ${display.specks} px of specks as in the game; ` +
    `enlarged: ${display.grown.join(', ') || 'none'}; ` +
    `${display.corrected} px the game raster does not name nearby took the game's owner`);
  console.log(`wrote frontier4x.tif and bump4x.tif to ${values.out}`);
}

main();
