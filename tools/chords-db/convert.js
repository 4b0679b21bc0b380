#!/usr/bin/env node
// Turns the guitar and ukulele fingerings of @tombatossals/chords-db into the
// program's chord databases and tunings.
//
//   node convert.js <path to @tombatossals/chords-db> <output data folder>
//
// Every written line obeys what the chord library itself demands of a line it
// writes: at least one fretted string, fretted strings within a four-fret
// stretch, HighFret = the largest fret. Every written line also sounds the
// chord it is named for (see checkPosition); a position that does not is
// left out, or replaced by one the package holds for the same notes under
// another name, and listed in the report. One line per name is preferred
// (flag 1, variation 1); further positions follow as variations 2, 3, ...
'use strict';

const fs = require('fs');
const path = require('path');

const [pkgDir, outDir] = process.argv.slice(2);
if (!pkgDir || !outDir) {
  console.error('usage: node convert.js <chords-db package folder> <data folder>');
  process.exit(2);
}

// Both spellings of every black key, so a song transposed with sharps, flats
// or the mixed row still finds its diagrams.
const ENHARMONIC = {
  'C#': ['C#', 'Db'], 'Db': ['C#', 'Db'],
  'D#': ['D#', 'Eb'], 'Eb': ['D#', 'Eb'],
  'F#': ['F#', 'Gb'], 'Gb': ['F#', 'Gb'],
  'G#': ['G#', 'Ab'], 'Ab': ['G#', 'Ab'],
  'A#': ['A#', 'Bb'], 'Bb': ['A#', 'Bb'],
};
const spellings = (note) => ENHARMONIC[note] || [note];

// A suffix that starts with a flat would read as part of the root ("G" +
// "b13#9" looks like "Gb13#9"), so those name the seventh they imply.
const SUFFIX_NAMES = { major: '', minor: 'm', 'b13#9': '7#9b13', b13b9: '7b9b13' };

function suffixText(suffix) {
  if (suffix in SUFFIX_NAMES) return SUFFIX_NAMES[suffix];
  if (/^[b#]/.test(suffix)) throw new Error(`suffix ${suffix} would change the root`);
  return suffix;
}

// All names a package chord goes by: root spellings times bass spellings.
function namesOf(key, suffix) {
  const text = suffixText(suffix);
  const slash = text.lastIndexOf('/');
  const roots = spellings(key);
  if (slash < 0) return roots.map((r) => r + text);
  const quality = text.slice(0, slash);
  const basses = spellings(text.slice(slash + 1));
  const names = [];
  for (const r of roots) for (const b of basses) names.push(r + quality + '/' + b);
  return names;
}

// ---- what a chord sounds -------------------------------------------------

const PITCH = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };

// "C#" -> 1, "Bb" -> 10.
function pitchClass(note) {
  const pc = PITCH[note[0]];
  if (pc === undefined || note.length > 2 || (note.length === 2 && !/[#b]/.test(note[1])))
    throw new Error(`not a note: ${note}`);
  return (pc + (note[1] === '#' ? 1 : note[1] === 'b' ? 11 : 0)) % 12;
}

// A tuning name such as "E3" or "G#4" as a pitch number (12 per octave), so
// the lowest note of a re-entrant ukulele tuning comes out right.
function pitchOf(name) {
  const m = /^([A-G][#b]?)(\d)$/.exec(name);
  if (!m) throw new Error(`not a tuning note: ${name}`);
  return Number(m[2]) * 12 + pitchClass(m[1]);
}

// The tones of every chord quality the package uses, in half steps above the
// root. A position may sound only these; the quality's own spelling of the
// 5th, 9th, 11th and 13th counts.
const TONES = {
  major: [0, 4, 7], minor: [0, 3, 7], dim: [0, 3, 6], dim7: [0, 3, 6, 9], aug: [0, 4, 8],
  sus2: [0, 2, 7], sus4: [0, 5, 7], '7sus4': [0, 5, 7, 10],
  // The package's "alt" voicings are a major third with a lowered fifth; the
  // other alterations of an altered dominant are allowed as well.
  alt: [0, 4, 10, 6, 8, 1, 3],
  6: [0, 4, 7, 9], 69: [0, 4, 7, 9, 2], m6: [0, 3, 7, 9], m69: [0, 3, 7, 9, 2],
  7: [0, 4, 7, 10], '7sg': [0, 4, 7, 10], '7b5': [0, 4, 6, 10], aug7: [0, 4, 8, 10],
  9: [0, 4, 7, 10, 2], '9b5': [0, 4, 6, 10, 2], aug9: [0, 4, 8, 10, 2],
  '7b9': [0, 4, 7, 10, 1], '7b9#5': [0, 4, 8, 10, 1], '7#9': [0, 4, 7, 10, 3],
  11: [0, 4, 7, 10, 2, 5], '9#11': [0, 4, 7, 10, 2, 6],
  13: [0, 4, 7, 10, 2, 5, 9], '13b9': [0, 4, 7, 10, 1, 5, 9], '13b5b9': [0, 4, 6, 10, 1, 5, 9],
  b13b9: [0, 4, 7, 10, 1, 8], 'b13#9': [0, 4, 7, 10, 3, 8],
  maj7: [0, 4, 7, 11], maj7b5: [0, 4, 6, 11], 'maj7#5': [0, 4, 8, 11],
  maj9: [0, 4, 7, 11, 2], maj11: [0, 4, 7, 11, 2, 5], maj13: [0, 4, 7, 11, 2, 5, 9],
  m7: [0, 3, 7, 10], m7b5: [0, 3, 6, 10], m9: [0, 3, 7, 10, 2], m9b5: [0, 3, 6, 10, 2],
  m11: [0, 3, 7, 10, 2, 5],
  mmaj7: [0, 3, 7, 11], mmaj7b5: [0, 3, 6, 11], mmaj9: [0, 3, 7, 11, 2], mmaj11: [0, 3, 7, 11, 2, 5],
  add9: [0, 4, 7, 2], madd9: [0, 3, 7, 2],
};

// Ninth, eleventh and thirteenth chords are often played without their root;
// every other chord must sound it.
const ROOT_MAY_BE_LEFT_OUT = new Set([
  '9', '9b5', 'aug9', '7b9', '7b9#5', '7#9', '69', 'm69', '11', '9#11', '13', '13b9', '13b5b9', 'b13b9',
  'b13#9', 'maj9', 'maj11', 'maj13', 'm9', 'm9b5', 'm11', 'mmaj9', 'mmaj11',
]);

// What a package chord is: its root, the pitch classes it may sound, and for
// a slash chord the bass it must have at the bottom.
function chordOf(key, suffix) {
  const slash = suffix.indexOf('/');
  const quality = slash < 0 ? suffix : suffix.slice(0, slash) === 'm' ? 'minor' : 'major';
  if (slash >= 0 && !['', 'm'].includes(suffix.slice(0, slash))) throw new Error(`slash chord ${suffix}`);
  if (!(quality in TONES)) throw new Error(`no tones known for the suffix ${suffix}`);
  const root = pitchClass(key);
  const bass = slash < 0 ? null : pitchClass(suffix.slice(slash + 1));
  const tones = new Set(TONES[quality].map((i) => (root + i) % 12));
  if (bass !== null) tones.add(bass);
  return { root, tones, bass, rootRequired: !ROOT_MAY_BE_LEFT_OUT.has(quality) };
}

const NOTE_NAMES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];

// What is wrong with a line's values as a fingering of the chord: "" when
// nothing is. `tuning` holds the pitch of every open string.
function checkPosition(values, chord, tuning) {
  const notes = [];
  values.split(',').forEach((v, i) => {
    if (v !== 'X') notes.push(tuning[i] + Number(v));
  });
  const faults = [];
  const strange = [...new Set(notes.map((n) => n % 12).filter((pc) => !chord.tones.has(pc)))];
  if (strange.length) faults.push(`sounds ${strange.map((pc) => NOTE_NAMES[pc]).join(', ')}, not in the chord`);
  if (chord.rootRequired && !notes.some((n) => n % 12 === chord.root))
    faults.push(`lacks the root ${NOTE_NAMES[chord.root]}`);
  if (chord.bass !== null) {
    const lowest = Math.min(...notes) % 12;
    if (lowest !== chord.bass) faults.push(`has ${NOTE_NAMES[lowest]} in the bass, not ${NOTE_NAMES[chord.bass]}`);
  }
  return faults.join('; ');
}

const sameTones = (a, b) => a.bass === b.bass && a.tones.size === b.tones.size && [...a.tones].every((t) => b.tones.has(t));
const lowestFret = (values) => Math.min(...values.split(',').filter((v) => v !== 'X' && v !== '0').map(Number));

// ---- lines ------------------------------------------------------------------

// The values of a position in absolute frets, or null when the library
// would refuse to write it.
function lineValues(position, strings) {
  if (position.frets.length !== strings) return null;
  const values = position.frets.map((f) => {
    if (f < 0) return 'X';
    if (f === 0) return '0';
    return String(f + position.baseFret - 1);
  });
  const fretted = values.filter((v) => v !== 'X' && v !== '0').map(Number);
  if (fretted.length === 0) return null;
  const low = Math.min(...fretted);
  const high = Math.max(...fretted);
  if (high - low >= 4) return null;
  return { high, values: values.join(',') };
}

// The positions of every package chord that sound it. A failing position
// is replaced by the nearest (in frets) position the package holds for the
// same notes under another name, if there is one the chord does not have
// yet, else dropped. Every failure goes into `report`.
function checkedPositions(db, strings, tuning, report) {
  const chords = [];
  for (const key of Object.keys(db.chords)) {
    for (const chord of db.chords[key]) {
      const values = [];
      for (const position of chord.positions) {
        const v = lineValues(position, strings);
        if (v && !values.some((o) => o.values === v.values)) values.push(v);
      }
      chords.push({ key: chord.key, suffix: chord.suffix, chord: chordOf(chord.key, chord.suffix), values });
    }
  }
  const label = (c) => namesOf(c.key, c.suffix)[0];
  for (const c of chords) {
    const kept = [];
    const taken = new Set(c.values.map((v) => v.values));
    for (const v of c.values) {
      const fault = checkPosition(v.values, c.chord, tuning);
      if (!fault) {
        kept.push(v);
        continue;
      }
      let best = null;
      for (const other of chords) {
        if (other === c || !sameTones(other.chord, c.chord)) continue;
        for (const o of other.values) {
          if (taken.has(o.values) || checkPosition(o.values, c.chord, tuning)) continue;
          const distance = Math.abs(lowestFret(o.values) - lowestFret(v.values));
          if (!best || distance < best.distance) best = { v: o, from: label(other), distance };
        }
      }
      const names = namesOf(c.key, c.suffix);
      if (best) {
        taken.add(best.v.values);
        kept.push(best.v);
        report.push({ names, values: v.values, fault, replacement: best.v.values, from: best.from });
      } else {
        report.push({ names, values: v.values, fault });
      }
    }
    c.values = kept;
  }
  return chords;
}

function buildLines(db, strings, tuning, report) {
  const byName = new Map();
  for (const c of checkedPositions(db, strings, tuning, report)) {
    for (const name of namesOf(c.key, c.suffix)) {
      if (/[:<>,]/.test(name)) throw new Error(`unusable chord name ${name}`);
      if (!byName.has(name)) byName.set(name, []);
      const list = byName.get(name);
      for (const v of c.values) if (!list.some((o) => o.values === v.values)) list.push(v);
    }
  }
  const names = [...byName.keys()].filter((n) => byName.get(n).length > 0);
  // Ordinal order by character code, as the library sorts on load.
  names.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const lines = [];
  for (const name of names) {
    byName.get(name).forEach((v, i) => {
      const preferred = i === 0 ? '1' : '0';
      lines.push(`${v.high}:${v.values}<${name}>${preferred}${i + 1}`);
    });
  }
  const gone = [...byName.keys()].filter((n) => byName.get(n).length === 0);
  return { lines, gone };
}

function writeLines(file, lines) {
  for (const l of lines) {
    if (/[^\x20-\x7e]/.test(l)) throw new Error(`not plain ASCII: ${l}`);
  }
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));
}

const reportLines = [];

function convert(instrument, strings, folder, base, tuning) {
  const db = JSON.parse(fs.readFileSync(path.join(pkgDir, 'lib', `${instrument}.json`), 'utf8'));
  if (db.main.strings !== strings) throw new Error(`${instrument}: expected ${strings} strings`);
  const failures = [];
  const { lines, gone } = buildLines(db, strings, tuning.split(',').map(pitchOf), failures);
  writeLines(path.join(outDir, folder, `${base}.dat`), lines);
  writeLines(path.join(outDir, folder, `${base}.note`), [tuning]);
  // Counted in database lines: a black key's chord is written under both spellings.
  const count = (f) => f.reduce((n, r) => n + r.names.length, 0);
  const corrected = failures.filter((r) => r.replacement);
  const dropped = failures.filter((r) => !r.replacement);
  const summary =
    `${folder}/${base}.dat: ${lines.length} lines; ${count(dropped)} dropped and ` +
    `${count(corrected)} corrected for not sounding their chord`;
  console.log(summary);
  reportLines.push(summary);
  for (const r of failures) {
    const what = r.replacement ? `corrected to ${r.replacement} (as ${r.from})` : 'dropped';
    reportLines.push(`  ${r.names.join(' = ')}  ${r.values}: ${r.fault}; ${what}`);
  }
  if (gone.length) reportLines.push(`  names left without any fingering: ${gone.join(', ')}`);
}

convert('guitar', 6, '6str', 'Chord', 'E3,A3,D4,G4,B4,E5');
convert('ukulele', 4, '4str', 'Ukulele', 'G4,C4,E4,A4');
fs.writeFileSync(path.join(__dirname, 'report.txt'), reportLines.join('\n') + '\n');

const licence = fs.readFileSync(path.join(pkgDir, 'LICENSE'), 'utf8');
const version = JSON.parse(fs.readFileSync(path.join(pkgDir, 'package.json'), 'utf8')).version;
const notice =
  `The chord fingerings in Chord.dat and in ../4str/Ukulele.dat are converted from\n` +
  `the npm package @tombatossals/chords-db ${version}, used under its licence:\n\n` + licence;
fs.writeFileSync(path.join(outDir, '6str', 'LICENSE-chords-db'), notice);
fs.writeFileSync(path.join(outDir, '4str', 'LICENSE-chords-db'), notice);
