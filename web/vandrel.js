// The page's behaviour: it keeps a tourney (the Players text and every round, each as the
// json that the engine writes) in the browser's storage, has the engine
// (vandrel-engine.js) draw round 1 and the rounds after it, and shows them. Every text
// reaches the page through textContent or a text box's value, so a name is never read as
// markup.
'use strict';

(() => {
    // The engine's outcomes and result slots (web/vandrel_web.cpp).
    const DONE = 0;
    const NO_ROUND_AVOIDS = 3;
    const SLOT = {message: 0, text: 1, json: 2, warning: 3, notice: 4};
    const FORMAT = {text: 0, csv: 1};
    const SEPARATOR = '\0';

    const STORAGE_KEY = 'vandrel.tourney';
    const MAX_SEED = 4294967295;
    // Rounds up to this many matches have their list built at once; bigger ones when shown
    // or printed, so that a draw of thousands of names is not slowed by their layout.
    const EAGER_MATCHES = 1000;
    // The Pairings box shows this many lines of a bigger round until asked for all: laying
    // out 50,000 lines takes the browser seconds.
    const SHOWN_LINES = 2000;

    const GENERATE_FIRST = 'Please generate the pairings first!';
    const NO_ENGINE = 'Vandrel cannot run in this browser: ';
    const BAD_SEED = 'The seed must be a whole number from 0 to 4294967295. Clear it for a random draw.';
    const COPY_REFUSED =
        'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';
    const ALLOW_REPEATS_HINT = 'Tick Allow repeats to take the round with the fewest rematches.';
    const STORAGE_REFUSED =
        'The browser did not let Vandrel keep this tourney (its storage is full or turned off), so a reload ' +
        'loses it. Save tourney keeps it in a file.';

    const byId = (id) => document.getElementById(id);
    const players = byId('players');
    const seedBox = byId('seed');
    const allowRepeats = byId('allow-repeats');
    const pairings = byId('pairings');
    const seedUsed = byId('seed-used');
    const rosterNote = byId('roster-note');
    const partNote = byId('part-note');
    const showAll = byId('show-all');
    const message = byId('message');
    const roundList = byId('rounds');
    const noRounds = byId('no-rounds');
    const openFile = byId('open-file');

    // A rejected promise, should the engine not start (no WebAssembly, say).
    const engine = (async () => startVandrelEngine())();
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    // The tourney: its rounds in order, each {seed (null when a file did not say), json,
    // text (the pairing lines, LF-ended), drawnFrom (the Players text it was drawn from,
    // null when not known), parsed json, and how the Rounds list shows it}.
    let rounds = [];

    function say(...lines) {
        message.textContent = lines.filter((line) => line).join('\n');
    }

    function latest() {
        return rounds.length > 0 ? rounds[rounds.length - 1] : null;
    }

    // ---- The engine -------------------------------------------------------------------

    async function engineOrSay() {
        try {
            return await engine;
        } catch (error) {
            say(NO_ENGINE + String(error && error.message ? error.message : error));
            return null;
        }
    }

    // Copies each of `inputs` (a text or bytes) into the engine's memory and calls `run`
    // with an address and a length for each, then frees them.
    function withInputs(module, inputs, run) {
        const addresses = [];
        const args = [];
        try {
            for (const input of inputs) {
                const bytes = typeof input === 'string' ? encoder.encode(input) : input;
                const address = module._malloc(Math.max(bytes.length, 1));
                addresses.push(address);
                module.HEAPU8.set(bytes, address);
                args.push(address, bytes.length);
            }
            return run(...args);
        } finally {
            addresses.forEach((address) => module._free(address));
        }
    }

    function slot(module, which) {
        const data = module._vandrel_result_data(which);
        const size = module._vandrel_result_size(which);
        return decoder.decode(module.HEAPU8.subarray(data, data + size));
    }

    function drawIn(module, roster, earlier, seed, repeats) {
        const outcome = withInputs(module, [roster, earlier.join(SEPARATOR)],
                                   (r, rSize, e, eSize) => module._vandrel_generate(r, rSize, e, eSize, seed, repeats ? 1 : 0));
        const read = (which) => slot(module, which);
        return {
            outcome,
            message: read(SLOT.message).trimEnd(),
            text: read(SLOT.text),
            json: read(SLOT.json),
            warning: read(SLOT.warning),
            notice: read(SLOT.notice),
        };
    }

    function convertIn(module, json, format) {
        withInputs(module, [json], (j, jSize) => module._vandrel_convert(j, jSize, format));
        return slot(module, SLOT.text);
    }

    // The seeds that a tourney file or a json round names, by round; NaN where unknown.
    function seedsOf(bytes) {
        const valid = (seed) => (Number.isInteger(seed) && seed >= 0 && seed <= MAX_SEED ? seed : NaN);
        try {
            const read = JSON.parse(decoder.decode(bytes).replace(/^\uFEFF/, ''));
            if (read && Array.isArray(read.rounds)) {
                return read.rounds.map((round) => valid(round && round.seed));
            }
            return read && Array.isArray(read.pairs) ? [valid(read.seed)] : [];
        } catch {
            return [];
        }
    }

    // Reads an opened file's rounds: {error} or {rounds: [{seed, json, text}]}.
    function openIn(module, bytes) {
        const seeds = Float64Array.from(seedsOf(bytes));
        const seedAddress = module._malloc(Math.max(seeds.byteLength, 8));
        try {
            module.HEAPF64.set(seeds, seedAddress / 8);
            const outcome = withInputs(module, [bytes], (f, fSize) => module._vandrel_open(f, fSize, seedAddress, seeds.length));
            if (outcome !== DONE) {
                return {error: slot(module, SLOT.message)};
            }
        } finally {
            module._free(seedAddress);
        }
        const texts = slot(module, SLOT.text).split(SEPARATOR);
        const jsons = slot(module, SLOT.json).split(SEPARATOR);
        return {
            rounds: jsons.map((json, k) => ({seed: Number.isNaN(seeds[k] ?? NaN) ? null : seeds[k], json, text: texts[k]})),
        };
    }

    function tourneyFileIn(module) {
        withInputs(module, [players.value, rounds.map((round) => round.json).join(SEPARATOR)],
                   (r, rSize, j, jSize) => module._vandrel_save(r, rSize, j, jSize));
        return slot(module, SLOT.text);
    }

    // ---- Rounds -----------------------------------------------------------------------

    function makeRound({seed, json, text, drawnFrom}) {
        return {seed, json, text, drawnFrom, parsed: JSON.parse(json), expanded: null, list: null, listBuilt: false,
                showAll: false};
    }

    function count(number, one, many) {
        return `${number.toLocaleString('en')} ${number === 1 ? one : many}`;
    }

    function roundSummary(round, number) {
        const {roster_size: size, pairs, free_round: free} = round.parsed;
        const freeRound = free === null ? 'no free round' : `${free} gets a free round`;
        return `Round ${number}: ${count(size, 'player', 'players')}, ${count(pairs.length, 'match', 'matches')}, ${freeRound}.`;
    }

    function seedLine(round, number) {
        if (round.seed === null) {
            return `Round ${number}, opened from a file that does not give its seed.`;
        }
        const button = number === 1 ? 'Generate pairings' : 'Next round';
        return `Round ${number}, seed ${round.seed}. To draw this round again, undo it, type ${round.seed} ` +
               `into Seed and press ${button}.`;
    }

    function pairLine(pair) {
        return `${pair.host} vs. ${pair.guest}${pair.needs_host ? ' (need a host)' : ''}`;
    }

    function buildList(round, list) {
        const items = round.parsed.pairs.map((pair) => {
            const item = document.createElement('li');
            item.textContent = pairLine(pair);
            if (pair.needs_host) {
                item.className = 'needs-host';
            }
            return item;
        });
        if (round.parsed.free_round !== null) {
            const item = document.createElement('li');
            item.className = 'free-round';
            item.textContent = `${round.parsed.free_round} gets a free round.`;
            items.push(item);
        }
        list.replaceChildren(...items);
        round.listBuilt = true;
    }

    // `expanded` is true or false once the organiser chose; 'auto' while the round is open
    // only for being the latest, which it stops being at the next round.
    function renderRound(round, number, isLatest) {
        const matches = round.parsed.pairs.length;
        if (round.expanded === null || (!isLatest && round.expanded === 'auto')) {
            round.expanded = isLatest && matches <= EAGER_MATCHES ? 'auto' : false;
        }
        const item = document.createElement('li');
        item.className = 'round';
        const heading = document.createElement('h3');
        const title = document.createElement('span');
        title.textContent = `Round ${number}`;
        const seed = document.createElement('span');
        seed.className = 'round-seed';
        seed.textContent = round.seed === null ? 'seed not known' : `seed ${round.seed}`;
        heading.append(title, ' ', seed);

        // A round's list, once built, is kept: a round does not change.
        round.list ??= document.createElement('ol');
        const list = round.list;
        list.className = 'pairs';
        list.id = `round-${number}-pairs`;
        if (!round.listBuilt && (round.expanded || matches <= EAGER_MATCHES)) {
            buildList(round, list);
        }
        const toggle = document.createElement('button');
        toggle.type = 'button';
        toggle.className = 'toggle';
        toggle.setAttribute('aria-controls', list.id);
        const show = (expanded) => {
            round.expanded = expanded;
            item.classList.toggle('collapsed', !expanded);
            toggle.setAttribute('aria-expanded', String(Boolean(expanded)));
            toggle.textContent = `${expanded ? 'Hide' : 'Show'} round ${number} (${count(matches, 'match', 'matches')})`;
            if (expanded && !round.listBuilt) {
                buildList(round, list);
            }
        };
        toggle.addEventListener('click', () => show(!round.expanded));
        show(round.expanded);
        item.append(heading, toggle, list);
        return item;
    }

    // The first `count` lines of `text`, or all of it.
    function firstLines(text, count) {
        let end = -1;
        for (let k = 0; k < count; ++k) {
            end = text.indexOf('\n', end + 1);
            if (end < 0) {
                return text;
            }
        }
        return end + 1 === text.length ? text : text.slice(0, end + 1);
    }

    function showLatestPairings() {
        const round = latest();
        const text = round ? round.text : '';
        const shown = round && !round.showAll ? firstLines(text, SHOWN_LINES) : text;
        pairings.value = shown;
        partNote.hidden = shown.length === text.length;
        showAll.hidden = partNote.hidden;
        if (!partNote.hidden) {
            const lines = round.parsed.pairs.length + (round.parsed.free_round === null ? 0 : 1);
            partNote.textContent = `The box shows the first ${count(SHOWN_LINES, 'line', 'lines')} of ` +
                                   `${lines.toLocaleString('en')}, to keep the page quick. Copy, the downloads ` +
                                   'and a printout take all of them.';
        }
    }

    function renderRounds() {
        roundList.replaceChildren(...rounds.map((round, k) => renderRound(round, k + 1, k === rounds.length - 1)));
        noRounds.hidden = rounds.length > 0;
        const round = latest();
        showLatestPairings();
        seedUsed.textContent = round ? seedLine(round, rounds.length) : '';
        markEditedRoster();
    }

    // Every list is printed in full: build those not built yet.
    function buildAllLists() {
        rounds.forEach((round, k) => {
            if (!round.listBuilt) {
                buildList(round, byId(`round-${k + 1}-pairs`));
            }
        });
    }

    let rosterCheck = 0;
    function markEditedRoster() {
        const round = latest();
        rosterNote.hidden = !round || round.drawnFrom === players.value;
    }

    // ---- Storage ----------------------------------------------------------------------

    let storeTimer = 0;

    // Stores the tourney once the page has shown what changed and is idle: writing a big
    // tourney takes a while. Leaving the page stores it at once.
    function store() {
        clearTimeout(storeTimer);
        requestAnimationFrame(() => {
            clearTimeout(storeTimer);
            storeTimer = setTimeout(() => (window.requestIdleCallback || setTimeout)(storeNow, {timeout: 1000}), 0);
        });
    }

    function storeNow() {
        clearTimeout(storeTimer);
        const saved = {
            version: 1,
            players: players.value,
            // Whether each round was drawn from the Players text as it stands.
            rounds: rounds.map(({seed, json, drawnFrom}) => ({seed, json, fromPlayers: drawnFrom === players.value})),
        };
        try {
            localStorage.setItem(STORAGE_KEY, JSON.stringify(saved));
        } catch {
            if (!message.textContent.includes(STORAGE_REFUSED)) {
                say(message.textContent, STORAGE_REFUSED);
            }
        }
    }

    function readStored() {
        try {
            const text = localStorage.getItem(STORAGE_KEY);
            return text ? JSON.parse(text) : null;
        } catch {
            return null;
        }
    }

    async function restore() {
        const saved = readStored();
        if (!saved || saved.version !== 1) {
            return;
        }
        players.value = String(saved.players ?? '');
        const module = await engineOrSay();
        if (module && Array.isArray(saved.rounds)) {
            rounds = saved.rounds.map(({seed, json, fromPlayers}) => makeRound({
                seed, json, text: convertIn(module, json, FORMAT.text), drawnFrom: fromPlayers ? players.value : null,
            }));
        }
        renderRounds();
    }

    // ---- Drawing ----------------------------------------------------------------------

    function freshSeed() {
        return crypto.getRandomValues(new Uint32Array(1))[0];
    }

    // The typed seed, a fresh one when the box is empty, or null when it holds no seed.
    function chosenSeed() {
        const typed = seedBox.value.trim();
        if (typed === '' && !seedBox.validity.badInput) {
            return freshSeed();
        }
        if (!/^[0-9]+$/.test(typed) || Number(typed) > MAX_SEED) {
            return null;
        }
        return Number(typed);
    }

    const dialog = byId('confirm');

    // Asks in the page; resolves to whether the organiser agreed.
    function confirmInPage(question, yes) {
        byId('confirm-text').textContent = question;
        byId('confirm-yes').textContent = yes;
        dialog.returnValue = '';
        dialog.showModal();
        return new Promise((resolve) => {
            dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once: true});
        });
    }
    byId('confirm-yes').addEventListener('click', () => dialog.close('yes'));
    byId('confirm-no').addEventListener('click', () => dialog.close('no'));

    function roundsSoFar() {
        return count(rounds.length, 'round', 'rounds');
    }

    // Brings the Pairings into view when they sit below the entry, on a narrow screen.
    function showPairings() {
        if (matchMedia('(max-width: 47.99rem)').matches) {
            byId('pairings').closest('section').scrollIntoView({block: 'start'});
        }
    }

    // Draws round 1 (`next` false, or no rounds yet) or the round after the latest.
    async function draw(next) {
        const seed = chosenSeed();
        if (seed === null) {
            say(BAD_SEED);
            return;
        }
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        const later = next && rounds.length > 0;
        const earlier = later ? rounds.map((round) => round.json) : [];
        const result = drawIn(module, players.value, earlier, seed, allowRepeats.checked);
        if (result.outcome !== DONE) {
            const hint = result.outcome === NO_ROUND_AVOIDS ? ALLOW_REPEATS_HINT : '';
            say(result.message, hint, result.warning, result.notice);
            return;
        }
        if (!later && rounds.length > 0 &&
            !(await confirmInPage(`Start a new tourney? Round 1 replaces the ${roundsSoFar()} drawn so far.`,
                                  'Start over'))) {
            return;
        }
        const round = makeRound({seed, json: result.json, text: result.text, drawnFrom: players.value});
        rounds = later ? [...rounds, round] : [round];
        seedBox.value = '';
        renderRounds();
        say(roundSummary(round, rounds.length), result.warning, result.notice);
        showPairings();
        store();
    }

    function undo() {
        if (rounds.length === 0) {
            say('There is no round to undo.');
            return;
        }
        const removed = rounds.length;
        rounds = rounds.slice(0, -1);
        renderRounds();
        say(`Removed round ${removed}.`, rounds.length > 0 ? `Round ${rounds.length} is the latest.` : 'No rounds left.');
        store();
    }

    async function newTourney() {
        if (!(await confirmInPage('Start a new tourney? This clears the players and every round.', 'Clear everything'))) {
            return;
        }
        rounds = [];
        players.value = '';
        seedBox.value = '';
        renderRounds();
        say('Started a new tourney.');
        store();
    }

    // ---- Files and the clipboard -----------------------------------------------------

    function onWindows() {
        const platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform;
        return /^win/i.test(platform);
    }

    function platformText(text) {
        return onWindows() ? text.replace(/\n/g, '\r\n') : text;
    }

    async function copy() {
        const round = latest();
        if (!round) {
            say(GENERATE_FIRST);
            return;
        }
        try {
            await navigator.clipboard.writeText(platformText(round.text));
            say(`Copied round ${rounds.length} to the clipboard.`);
        } catch {
            say(COPY_REFUSED);
        }
    }

    function download(name, bytes, type) {
        const url = URL.createObjectURL(new Blob([bytes], {type}));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60_000);
    }

    async function downloadRound(format) {
        const round = latest();
        if (!round) {
            say(GENERATE_FIRST);
            return;
        }
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        const number = rounds.length;
        if (format === FORMAT.csv) {
            download(`vandrel-round-${number}.csv`, convertIn(module, round.json, FORMAT.csv), 'text/csv');
        } else {
            download(`vandrel-round-${number}.txt`, platformText(round.text), 'text/plain');
        }
        say(`Downloaded round ${number}.`);
    }

    async function saveTourney() {
        if (rounds.length === 0) {
            say(GENERATE_FIRST);
            return;
        }
        const module = await engineOrSay();
        if (module) {
            download('vandrel-tourney.json', tourneyFileIn(module), 'application/json');
            say(`Saved the tourney: ${roundsSoFar()}.`);
        }
    }

    function isTourneyFile(bytes) {
        try {
            return JSON.parse(decoder.decode(bytes).replace(/^\uFEFF/, '')).format === 'vandrel-tourney';
        } catch {
            return false;
        }
    }

    function rosterOf(bytes) {
        return JSON.parse(decoder.decode(bytes).replace(/^\uFEFF/, '')).roster.join('\n');
    }

    // A tourney file replaces the tourney; a round file adds its round after the others.
    async function open(file) {
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        const read = openIn(module, bytes);
        if (read.error) {
            say(`${file.name} holds no tourney or round that Vandrel can read: ${read.error}.`);
            return;
        }
        const wholeTourney = isTourneyFile(bytes);
        if (wholeTourney && rounds.length > 0 &&
            !(await confirmInPage(`Open ${file.name}? It replaces the ${roundsSoFar()} drawn so far.`, 'Open'))) {
            return;
        }
        if (wholeTourney) {
            players.value = rosterOf(bytes);
        }
        const drawnFrom = players.value;
        const opened = read.rounds.map((round) => makeRound({...round, drawnFrom}));
        rounds = wholeTourney ? opened : [...rounds, ...opened];
        renderRounds();
        say(wholeTourney ? `Opened ${file.name}: a tourney of ${roundsSoFar()}.`
                         : `Opened ${file.name} as round ${rounds.length}.`);
        store();
    }

    // ---- Wiring -----------------------------------------------------------------------

    byId('generate').addEventListener('click', () => draw(false));
    byId('next-round').addEventListener('click', () => draw(true));
    byId('undo').addEventListener('click', undo);
    byId('new-tourney').addEventListener('click', newTourney);
    byId('copy').addEventListener('click', copy);
    byId('download-csv').addEventListener('click', () => downloadRound(FORMAT.csv));
    byId('download-text').addEventListener('click', () => downloadRound(FORMAT.text));
    byId('save').addEventListener('click', saveTourney);
    byId('open').addEventListener('click', () => openFile.click());
    openFile.addEventListener('change', async () => {
        const [file] = openFile.files;
        openFile.value = '';
        if (file) {
            await open(file);
        }
    });
    seedBox.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            draw(true);
        }
    });
    players.addEventListener('input', () => {
        clearTimeout(rosterCheck);
        rosterCheck = setTimeout(() => {
            markEditedRoster();
            storeNow();
        }, 200);
    });
    showAll.addEventListener('click', () => {
        latest().showAll = true;
        showLatestPairings();
    });
    window.addEventListener('beforeprint', buildAllLists);
    window.addEventListener('pagehide', storeNow);

    restore();
})();
