'use strict';
// The ten group flags, 80 x 48. Each field is the group's map colour, so a
// player ties flag and map at a glance; emblems stay abstract and simple.

const R = require('./raster');

const W = 80;
const H = 48;

const GOLD = [255, 204, 40];
const WHITE = [250, 250, 246];

function canvas(field) {
  return new R.Canvas(W, H, [...field, 1]);
}
// Darkens the outermost pixel ring of whatever lies beneath, so stripes that
// meet the edge keep their hue.
function border(c) {
  for (let x = 0; x < W; x++)
    for (let y = 0; y < H; y++) {
      if (x > 0 && y > 0 && x < W - 1 && y < H - 1) continue;
      c.set(x, y, R.shade(c.get(x, y), 0.55));
    }
  return c;
}
// A band whose edges follow a sine: the sea.
function wave(y, thick, amp, period, phase) {
  const top = [];
  const bottom = [];
  for (let x = -1; x <= W + 1; x += 0.5) {
    const dy = amp * Math.sin(((x + phase) / period) * 2 * Math.PI);
    top.push([x, y + dy]);
    bottom.push([x, y + dy + thick]);
  }
  return R.poly([...top, ...bottom.reverse()]);
}
function lozenge(cx, cy, rx, ry) {
  return R.poly([[cx, cy - ry], [cx + rx, cy], [cx, cy + ry], [cx - rx, cy]]);
}

// 0 Pacific Union: a black seabird, free above a grey-blue sea.
function pacific() {
  const c = canvas([230, 230, 230]);
  c.fillPolys(wave(29, 5, 1.6, 20, 0), [86, 118, 150]);
  c.fillPolys(wave(37, 4, 1.6, 20, 10), [120, 150, 176]);
  c.fillPolys(R.rect(0, 44, W, 4), [86, 118, 150]);
  // each wing is a crescent: an upper and a lower curve meeting at tip and body
  const quad = (p0, k, p1) => R.quadraticPoints(p0, k, p1, 16);
  const wing = (s) => {
    const tip = [40 + s * 19, 21];
    const body = [40, 18.5];
    return R.poly([...quad(tip, [40 + s * 10, 3.5], body), ...quad(body, [40 + s * 10, 11], tip)]);
  };
  const black = [24, 24, 28];
  c.fillPolys([...wing(-1), ...wing(1)], black);
  c.fillPolys(R.ellipse(40, 19.2, 1.6, 1.8), black);
  return border(c);
}

// 1 White Nationalists: mauve with a dark middle band and a plain lozenge.
function white() {
  const c = canvas([190, 160, 172]);
  const plum = [92, 62, 78];
  c.fillPolys(R.rect(0, 17, W, 14), plum);
  c.fillPolys(lozenge(40, 24, 15, 14), plum);
  c.fillPolys(lozenge(40, 24, 12.5, 11.5), [238, 230, 218]);
  c.fillPolys(lozenge(40, 24, 5.5, 5), [190, 160, 172]);
  return border(c);
}

// 2 African Union: an acacia on the savanna; three points for the vote.
function africa() {
  const c = canvas([230, 170, 0]);
  const brown = [92, 54, 18];
  c.fillPolys(R.rect(0, 0, 18, H), brown);
  for (const y of [14, 24, 34]) c.fillPolys(R.circle(9, y, 2.6), [230, 170, 0]);
  // ground: a low rise under the tree
  const ground = [[18, H], [18, 41]];
  for (let x = 18; x <= W; x += 1) ground.push([x, 40.5 - 2.2 * Math.exp(-(((x - 50) / 16) ** 2))]);
  ground.push([W, H]);
  c.fillPolys(R.poly(ground), brown);
  // trunk and forked limbs
  c.fillPolys(R.poly([[47.5, 40], [50.5, 40], [50.4, 28], [48.4, 28]]), brown);
  c.fillPolys(
    [
      ...R.stroke([[49.4, 29], [43, 20]], 1.8),
      ...R.stroke([[49.4, 29], [55, 19]], 1.8),
      ...R.stroke([[49.4, 31], [60, 21]], 1.4),
    ],
    brown,
  );
  // the flat crown typical of the acacia
  c.fillPolys(
    [...R.ellipse(48, 17.5, 15, 4.2), ...R.ellipse(59, 19.5, 8, 3.2), ...R.ellipse(38.5, 18.5, 7, 3)],
    brown,
  );
  return border(c);
}

// Gear outline with trapezoid teeth.
function gear(cx, cy, rTip, rRoot, teeth) {
  const p = [];
  const step = (2 * Math.PI) / teeth;
  for (let i = 0; i < teeth; i++) {
    const t = i * step - Math.PI / 2;
    const pts = [
      [t - step * 0.5, rRoot],
      [t - step * 0.26, rRoot],
      [t - step * 0.16, rTip],
      [t + step * 0.16, rTip],
      [t + step * 0.26, rRoot],
    ];
    for (const [a, r] of pts) p.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return R.poly(p);
}

// 3 Neo-Communist Union: a gold cog of industry on a gold rail.
function soviet() {
  const red = [240, 0, 0];
  const c = canvas(red);
  c.fillPolys(R.rect(0, 22, W, 4), GOLD);
  c.fillPolys(gear(40, 24, 16, 12.5, 10), GOLD);
  c.fillPolys(R.circle(40, 24, 7.5), red);
  c.fillPolys(R.circle(40, 24, 3.2), GOLD);
  return border(c);
}

// 4 Islamic Revolution: an eight-pointed geometric star in a white frame.
function islam() {
  const green = [97, 181, 90];
  const c = canvas(green);
  c.fillPolys(R.rect(4, 4, W - 8, 2), WHITE);
  c.fillPolys(R.rect(4, H - 6, W - 8, 2), WHITE);
  c.fillPolys(R.rect(4, 4, 2, H - 8), WHITE);
  c.fillPolys(R.rect(W - 6, 4, 2, H - 8), WHITE);
  const sq = (r, rot) => {
    const p = [];
    for (let i = 0; i < 4; i++) {
      const t = rot + (i * Math.PI) / 2;
      p.push([40 + r * Math.cos(t), 24 + r * Math.sin(t)]);
    }
    return R.poly(p);
  };
  c.fillPolys([...sq(14, 0), ...sq(14, Math.PI / 4)], WHITE);
  c.fillPolys(R.circle(40, 24, 6), green);
  c.fillPolys(R.circle(40, 24, 2.5), WHITE);
  return border(c);
}

// 5 Sun Empire: a crown on gold, a sun-disc in the crimson hoist.
function japan() {
  const yellow = [255, 255, 100];
  const crimson = [178, 22, 40];
  const c = canvas(yellow);
  c.fillPolys(R.poly([[0, 0], [27, 24], [0, 48]]), crimson);
  c.fillPolys(R.circle(8.5, 24, 4.5), yellow);
  const crown = [[42, 31], [41, 16], [47, 23], [53, 13], [59, 23], [65, 16], [64, 31]];
  c.fillPolys(R.poly(crown), crimson);
  c.fillPolys(R.rect(41, 32, 24, 3), crimson);
  for (const [x, y] of [[41, 15], [53, 11.5], [65, 15]]) c.fillPolys(R.circle(x, y, 2.2), crimson);
  for (const x of [47, 53, 59]) c.fillPolys(R.circle(x, 27.5, 1.4), yellow);
  return border(c);
}

// 6 European Union: two linked gold rings over a white line.
function europe() {
  const c = canvas([98, 156, 255]);
  c.fillPolys(R.rect(0, 22, W, 4), WHITE);
  const gold = [255, 212, 60];
  const edge = [38, 62, 130];
  const a = R.ring(33, 24, 7, 10.5);
  const b = R.ring(47, 24, 7, 10.5);
  const ringA = R.fill(W, H, a);
  const ringB = R.fill(W, H, b);
  // a thin dark rim keeps the two rings apart where they overlap
  const rimB = R.fill(W, H, R.ring(47, 24, 6, 11.5));
  c.paint(ringA, gold);
  c.paint(rimB.minus(ringB).times(ringA), edge);
  c.paint(ringB, gold);
  // ring A passes over ring B at the top crossing: the link
  const top = R.fill(W, H, R.rect(34, 0, 12, 24));
  const rimA = R.fill(W, H, R.ring(33, 24, 6, 11.5));
  c.paint(rimA.minus(ringA).times(ringB).times(top), edge);
  c.paint(ringA.times(top), gold);
  return border(c);
}

// 7 Christian Nation: a white shield bearing a plain cross.
function christ() {
  const c = canvas([186, 200, 255]);
  const navy = [36, 52, 118];
  const shield = (inset) => {
    const p = [[27 + inset, 7 + inset], [53 - inset, 7 + inset]];
    for (let i = 0; i <= 16; i++) {
      const t = i / 16;
      p.push([53 - inset - (13 - inset) * t * t, 26 + (16 - inset * 1.2) * t]);
    }
    for (let i = 16; i >= 0; i--) {
      const t = i / 16;
      p.push([27 + inset + (13 - inset) * t * t, 26 + (16 - inset * 1.2) * t]);
    }
    return R.poly(p);
  };
  c.fillPolys(shield(0), navy);
  c.fillPolys(shield(2), WHITE);
  c.fillPolys(R.rect(38, 11, 4, 25), navy);
  c.fillPolys(R.rect(32, 17, 16, 4), navy);
  return border(c);
}

// 8 Socialist Group: three joined points, the group, above a rising band.
function social() {
  const c = canvas([255, 100, 185]);
  const deep = [150, 20, 100];
  const diag = (off) => {
    // parallelogram along the diagonal from bottom-left to top-right
    const k = 48 / 80;
    const d = off / Math.cos(Math.atan(k));
    return R.poly([[-1, 48 + k - d], [81, -k - d], [81, -k + d], [-1, 48 + k + d]]);
  };
  c.fillPolys(diag(7.5), deep);
  c.fillPolys(diag(5.5), WHITE);
  const pts = [[10, 8], [27, 8], [18.5, 22]];
  c.fillPolys(R.stroke([...pts, pts[0]], 1.8), WHITE);
  for (const [x, y] of pts) c.fillPolys(R.circle(x, y, 3.6), WHITE);
  for (const [x, y] of pts) c.fillPolys(R.circle(x, y, 1.5), deep);
  return border(c);
}

// 9 Roschti Neutral Activists: balanced scales on a white pale.
function roschti() {
  const c = canvas([255, 210, 210]);
  const rose = [168, 58, 78];
  c.fillPolys(R.rect(22, 0, 36, H), WHITE);
  c.fillPolys(R.rect(39, 13, 2, 24), rose);
  c.fillPolys(R.poly([[34, 39], [36, 36], [44, 36], [46, 39]]), rose);
  c.fillPolys(R.rect(26, 13, 28, 2), rose);
  c.fillPolys(R.circle(40, 11.5, 2.2), rose);
  for (const x of [29, 51]) {
    c.fillPolys([...R.stroke([[x, 14], [x - 4.5, 26]], 1), ...R.stroke([[x, 14], [x + 4.5, 26]], 1)], rose);
    const bowl = R.arcPoints(x, 26, 6, 4, 0, Math.PI, 20);
    c.fillPolys(R.poly(bowl), rose);
  }
  return border(c);
}

const FLAGS = [
  ['pacific.png', pacific],
  ['white.png', white],
  ['africa.png', africa],
  ['soviet.png', soviet],
  ['islam.png', islam],
  ['japan.png', japan],
  ['europe.png', europe],
  ['christ.png', christ],
  ['social.png', social],
  ['roschti.png', roschti],
];

module.exports = { FLAGS, W, H };
