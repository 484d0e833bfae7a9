// The engine (vandrel-engine.js, the tourney layer compiled to WebAssembly) as plain
// functions: texts and numbers in, texts and plain objects out. Nothing here reads or
// writes the page; the tourney's state reaches the engine as arguments only.

// Rounds travel to the engine and back NUL-separated (web/vandrel_web.cpp).
export const SEPARATOR = '\0';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Thrown when the engine's memory has no room for a text the page copies in.
const NO_ROOM = new RangeError('no room in the engine');

// What the engine tells the page before any call: its outcomes, result slots, formats,
// draw options and the seed limit. Set once the engine has started.
export let contract = null;
// The engine once it started, for what the page shows as it changes (the standings).
export let loaded = null;

async function startEngine() {
    const module = await startVandrelEngine();
    const data = module._vandrel_contract_data();
    contract = JSON.parse(decoder.decode(module.HEAPU8.subarray(data, data + module._vandrel_contract_size())));
    loaded = module;
    return module;
}

// A promise of the engine, rejected should it not start (no WebAssembly, say).
let engine = null;
export function started() {
    engine ??= startEngine();
    return engine;
}

// Copies each of `inputs` (a text or bytes) into the engine's memory and calls `run`
// with an address and a length for each, then the numbers `after`, then frees them.
function withInputs(module, inputs, run, ...after) {
    const addresses = [];
    const args = [];
    try {
        for (const input of inputs) {
            const bytes = typeof input === 'string' ? encoder.encode(input) : input;
            const address = module._malloc(Math.max(bytes.length, 1));
            if (address === 0) {
                throw NO_ROOM;
            }
            addresses.push(address);
            module.HEAPU8.set(bytes, address);
            args.push(address, bytes.length);
        }
        return run(...args, ...after);
    } finally {
        addresses.forEach((address) => module._free(address));
    }
}

function slot(module, name) {
    const which = contract.slots[name];
    const data = module._vandrel_result_data(which);
    const size = module._vandrel_result_size(which);
    return decoder.decode(module.HEAPU8.subarray(data, data + size));
}

// The info as the engine takes it: NUL-separated fields.
function infoText(info) {
    return [info.name, info.points, ...info.renames.flat()].join(SEPARATOR);
}

function infoFrom(text) {
    const [name = '', points = '', ...fields] = text.split(SEPARATOR);
    const renames = [];
    for (let k = 0; k + 2 < fields.length; k += 3) {
        renames.push(fields.slice(k, k + 3));
    }
    return {name, points, renames};
}

function roundJsons(tourney) {
    return tourney.rounds.map((round) => round.json).join(SEPARATOR);
}

// The draw `options` ({allowRepeats, allowNeedHost, byScore}) as the engine's flags.
function flags(options) {
    return (options.allowRepeats ? contract.options.allowRepeats : 0) |
           (options.allowNeedHost ? contract.options.allowNeedHost : 0) |
           (options.byScore ? contract.options.byScore : 0);
}

// Draws a round of the tourney's players after `earlier` (the json of each earlier
// round): {outcome, message, text, json, warning, notice}. The engine is built without
// exception handling, which would weigh on the page: it checks for room before a draw,
// and should its memory run out all the same, it stops (a WebAssembly.RuntimeError) and
// the next call starts a fresh one.
export function draw(module, tourney, earlier, seed, options) {
    let outcome;
    try {
        outcome = withInputs(module, [tourney.players, earlier.join(SEPARATOR), tourney.sittingOut.join(SEPARATOR),
                                      infoText(tourney.info)], module._vandrel_generate, seed, flags(options));
    } catch (error) {
        if (error !== NO_ROOM && !(error instanceof WebAssembly.RuntimeError)) {
            throw error;
        }
        if (error !== NO_ROOM) {
            engine = startEngine();
        }
        return {outcome: contract.outcomes.tooLarge, message: contract.outOfMemory, warning: '', notice: ''};
    }
    const read = (name) => slot(module, name);
    return {
        outcome,
        message: read('message').trimEnd(),
        text: read('text'),
        json: read('json'),
        warning: read('warning'),
        notice: read('notice'),
    };
}

export function convert(module, json, format) {
    withInputs(module, [json], module._vandrel_convert, format);
    return slot(module, 'text');
}

// Reads an opened file, checked against the players and the rounds so far: {error} or
// {tourney (whether it replaces the tourney), roster, info, rounds: [{seed, json, text}],
// sameAs and warning (what to ask about before a round joins)}.
export function open(module, tourney, bytes) {
    const outcome = withInputs(module, [bytes, tourney.players, roundJsons(tourney)], module._vandrel_open);
    if (outcome !== contract.outcomes.done) {
        return {error: slot(module, 'message')};
    }
    const texts = slot(module, 'text').split(SEPARATOR);
    const seeds = slot(module, 'seeds').split(SEPARATOR);
    return {
        tourney: slot(module, 'kind') === contract.tourneyKind,
        roster: slot(module, 'roster'),
        info: infoFrom(slot(module, 'info')),
        sameAs: slot(module, 'sameAs'),
        warning: slot(module, 'warning'),
        rounds: slot(module, 'json').split(SEPARATOR)
            .map((json, k) => ({seed: seeds[k] === '' ? null : Number(seeds[k]), json, text: texts[k]})),
    };
}

// The standings of the tourney: {rows, notice}; no rows when the engine refuses.
export function standings(module, tourney) {
    const outcome = withInputs(module, [tourney.players, roundJsons(tourney), infoText(tourney.info)],
                               module._vandrel_standings);
    return outcome === contract.outcomes.done ?
        {rows: JSON.parse(slot(module, 'json')).standings, notice: slot(module, 'notice')} : {rows: [], notice: ''};
}

// The round `json` with the result of its pair `pair` set to `word`: {json} or {error}.
export function setResult(module, json, pair, word) {
    const outcome = withInputs(module, [json, word], module._vandrel_set_result, pair);
    return outcome === contract.outcomes.done ? {json: slot(module, 'json')} : {error: slot(module, 'message')};
}

// Renames a player in the roster and every round: {roster, jsons, texts, info} or {error}.
export function rename(module, tourney, from, to) {
    const outcome = withInputs(module, [tourney.players, roundJsons(tourney), infoText(tourney.info), from, to],
                               module._vandrel_rename);
    if (outcome !== contract.outcomes.done) {
        return {error: slot(module, 'message')};
    }
    const split = (name) => (tourney.rounds.length === 0 ? [] : slot(module, name).split(SEPARATOR));
    return {roster: slot(module, 'roster'), jsons: split('json'), texts: split('text'), info: infoFrom(slot(module, 'info'))};
}

// The tourney file's text.
export function tourneyFile(module, tourney) {
    withInputs(module, [tourney.players, roundJsons(tourney), infoText(tourney.info)], module._vandrel_save);
    return slot(module, 'text');
}
