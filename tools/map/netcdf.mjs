// Reader for classic netCDF files (the format of ETOPO5 in Debian's
// ferret-datasets), so regenerating the relief needs no native netCDF library.
import { readFileSync } from 'node:fs';

const TYPES = {
  1: { name: 'byte', size: 1, read: (v, o) => v.getInt8(o) },
  2: { name: 'char', size: 1, read: (v, o) => v.getUint8(o) },
  3: { name: 'short', size: 2, read: (v, o) => v.getInt16(o) },
  4: { name: 'int', size: 4, read: (v, o) => v.getInt32(o) },
  5: { name: 'float', size: 4, read: (v, o) => v.getFloat32(o) },
  6: { name: 'double', size: 8, read: (v, o) => v.getFloat64(o) },
};
const NC_DIMENSION = 10;
const NC_VARIABLE = 11;
const NC_ATTRIBUTE = 12;

// Returns { dims, globals, variables }; each variable has its dimension names,
// attributes and a read() that returns its values as a Float64Array.
export function readNetcdf(path) {
  const buf = readFileSync(path);
  const view = new DataView(buf.buffer, buf.byteOffset, buf.byteLength);
  if (buf.toString('latin1', 0, 3) !== 'CDF') throw new Error(`${path}: not a classic netCDF file`);
  const version = buf[3];
  if (version !== 1 && version !== 2) throw new Error(`${path}: netCDF version ${version} not supported`);
  let pos = 4;
  const u32 = () => { const v = view.getUint32(pos); pos += 4; return v; };
  const offset = () => {
    if (version === 1) return u32();
    const v = Number(view.getBigUint64(pos)); pos += 8; return v;
  };
  const pad4 = (n) => (n + 3) & ~3;
  const name = () => {
    const n = u32();
    const s = buf.toString('utf8', pos, pos + n);
    pos += pad4(n);
    return s;
  };
  const list = (tag, readItem) => {
    const t = u32();
    const n = u32();
    if (t === 0 && n === 0) return [];
    if (t !== tag) throw new Error(`${path}: bad header tag ${t} at byte ${pos - 8}`);
    return Array.from({ length: n }, readItem);
  };
  const attributes = () => Object.fromEntries(list(NC_ATTRIBUTE, () => {
    const key = name();
    const type = TYPES[u32()];
    const n = u32();
    const value = type.name === 'char'
      ? buf.toString('latin1', pos, pos + n)
      : Array.from({ length: n }, (_, i) => type.read(view, pos + i * type.size));
    pos += pad4(n * type.size);
    return [key, value];
  }));

  if (u32() !== 0) throw new Error(`${path}: record variables not supported`);
  const dims = list(NC_DIMENSION, () => ({ name: name(), length: u32() }));
  const globals = attributes();
  const variables = {};
  list(NC_VARIABLE, () => {
    const vname = name();
    const dimNames = Array.from({ length: u32() }, () => dims[u32()].name);
    const attrs = attributes();
    const type = TYPES[u32()];
    u32(); // vsize, implied by the dimensions
    const begin = offset();
    const shape = dimNames.map((d) => dims.find((x) => x.name === d).length);
    const count = shape.reduce((a, b) => a * b, 1);
    variables[vname] = {
      dimNames, shape, attrs, type: type.name,
      read() {
        const out = new Float64Array(count);
        for (let i = 0; i < count; i++) out[i] = type.read(view, begin + i * type.size);
        return out;
      },
    };
  });
  return { dims, globals, variables };
}
