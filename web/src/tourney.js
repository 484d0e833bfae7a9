// The tourney as one plain object, and the operations on it. Each operation takes a
// tourney and returns a new one; none changes its argument, reads the page or touches
// storage, so that the store (store.js) can keep, compare and write tourneys as values.
//
// A tourney: {
//   players: the Players text as typed,
//   rounds: every round in order, each a round (below),
//   undone: the rounds taken back by Undo, the last one last; Redo brings them back until
//     the next draw,
//   info: what a tourney file says besides its roster and rounds, which the engine reads
//     and writes and the page only carries: {name, points (as --points takes them, '' for
//     the usual ones), renames ([from, to, round] each)},
//   sittingOut: the names of the players who sit the next round out, in the order they
//     were ticked off (no free round, no points),
//   options: how the next round is drawn: {byScore, allowRepeats, allowNeedHost},
// }
// A round: {id, seed (null when a file did not say), json (as the engine writes it), text
// (the pairing lines, LF-ended), drawnFrom (the Players text it was drawn from, null when
// not known), how (the options it was drawn with, null when not known), parsed (the json
// read)}. The id stays with the round while only its results
// change, so that what shows the round can keep what it built.

export const freshInfo = () => ({name: '', points: '', renames: []});

export const freshOptions = () => ({byScore: false, allowRepeats: false, allowNeedHost: false});

export const emptyTourney = () => ({
    players: '', rounds: [], undone: [], info: freshInfo(), sittingOut: [], options: freshOptions(),
});

let lastId = 0;

export function makeRound({seed, json, text, drawnFrom, how = null}) {
    return {id: ++lastId, seed, json, text, drawnFrom, how, parsed: JSON.parse(json)};
}

export function latest(tourney) {
    return tourney.rounds.at(-1) ?? null;
}

// The tourney with `round` drawn: after the others when `later`, else as its round 1.
// What was undone cannot come back after a draw, and nobody sits out the round after.
export function withDrawn(tourney, round, later) {
    return {...tourney, rounds: later ? [...tourney.rounds, round] : [round], undone: [], sittingOut: []};
}

export function withoutLatest(tourney) {
    const round = latest(tourney);
    console.assert(round, 'undo needs a round');
    return {...tourney, rounds: tourney.rounds.slice(0, -1), undone: [...tourney.undone, round]};
}

export function withRedone(tourney) {
    const round = tourney.undone.at(-1);
    console.assert(round, 'redo needs an undone round');
    return {...tourney, rounds: [...tourney.rounds, round], undone: tourney.undone.slice(0, -1)};
}

// The tourney with round `number` (from 1) holding `json`, its results changed.
export function withResults(tourney, number, json) {
    const rounds = tourney.rounds.map((round, k) => (k === number - 1 ? {...round, json, parsed: JSON.parse(json)} : round));
    return {...tourney, rounds};
}

// The tourney after the engine renamed `from` to `to` (`renamed`: its roster, each
// round's json and text, and the info). A round drawn from the Players as they stood is
// still drawn from them; the renamed rounds are new rounds to whatever shows them.
export function withRenamed(tourney, renamed, from, to) {
    const rounds = tourney.rounds.map((round, k) => makeRound({
        seed: round.seed, json: renamed.jsons[k], text: renamed.texts[k], how: round.how,
        drawnFrom: round.drawnFrom === tourney.players ? asTyped(renamed.roster) : round.drawnFrom,
    }));
    const sittingOut = tourney.sittingOut.includes(from) ?
        [...tourney.sittingOut.filter((name) => name !== from), to] : tourney.sittingOut;
    return {...tourney, players: asTyped(renamed.roster), rounds, info: renamed.info, sittingOut, undone: []};
}

// The tourney after a file was opened (`read`, as engine.open gives it): a tourney file
// replaces the tourney, a round file adds its rounds after the others.
export function withOpened(tourney, read) {
    const base = read.tourney ? {...tourney, players: asTyped(read.roster), info: read.info, sittingOut: []} : tourney;
    const opened = read.rounds.map((round) => makeRound({...round, drawnFrom: base.players}));
    return {...base, rounds: read.tourney ? opened : [...tourney.rounds, ...opened], undone: []};
}

// The Players text as its box holds it: a text box reads every line end as LF.
export const asTyped = (text) => text.replace(/\r\n?/g, '\n');

export function withPlayers(tourney, players) {
    return {...tourney, players: asTyped(players)};
}

// The tourney with how its next round is drawn changed by `options` (some of them).
export function withOptions(tourney, options) {
    return {...tourney, options: {...tourney.options, ...options}};
}

export function withName(tourney, name) {
    return {...tourney, info: {...tourney.info, name}};
}

// The tourney with `name` playing the next round (`plays`) or sitting it out.
export function withSittingOut(tourney, name, plays) {
    const others = tourney.sittingOut.filter((other) => other !== name);
    return {...tourney, sittingOut: plays ? others : [...others, name]};
}

// Whether the latest round was drawn from the Players as they stand.
export function rosterEdited(tourney) {
    const round = latest(tourney);
    return Boolean(round) && round.drawnFrom !== tourney.players;
}
