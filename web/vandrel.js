// The page's behaviour: it keeps a tourney (the Players text and every round, each as the
// json that the engine writes) in the browser's storage, has the engine
// (vandrel-engine.js) draw round 1 and the rounds after it, and shows them. Every text
// reaches the page through textContent or a text box's value, so a name is never read as
// markup.
'use strict';

(() => {
    // Rounds travel to the engine and back NUL-separated (web/vandrel_web.cpp).
    const SEPARATOR = '\0';

    const STORAGE_KEY = 'vandrel.tourney';
    // Changes with every write of the tourney, so that a tab sees another tab's write.
    const REVISION_KEY = 'vandrel.revision';
    // The rounds the browser refused to store, remembered for the next visit.
    const REFUSED_KEY = 'vandrel.refused';
    // Rounds up to this many matches have their list built at once; bigger ones when shown
    // or printed, so that a draw of thousands of names is not slowed by their layout.
    const EAGER_MATCHES = 1000;
    // The Pairings box shows this many lines of a bigger round until asked for all: laying
    // out 50,000 lines takes the browser seconds, and 2,000 lines (a round of 4,000
    // players) twice the 1,000 lines of a round of 2,000, which shows whole.
    const SHOWN_LINES = 1000;
    // The Standings table shows this many players of a bigger tourney.
    const SHOWN_STANDINGS = 1000;
    // A roster this long (about 2,000 names) takes the engine long enough that the page
    // first shows it is working.
    const SLOW_ROSTER = 40_000;

    const NO_ENGINE = 'Vandrel cannot run in this browser: ';
    const badSeed = (maxSeed) => `The seed must be a whole number from 0 to ${maxSeed}. Clear it for a random draw.`;
    const COPY_REFUSED =
        'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';
    const STORAGE_REFUSED =
        'The browser did not let Vandrel keep this tourney (its storage is full or turned off), so a reload ' +
        'loses it. Save tourney keeps it in a file.';
    const CHANGED_ELSEWHERE = 'The tourney was changed in another tab or window: this page now shows it as it stands.';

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
    const redoButton = byId('redo');
    const undoneNote = byId('undone-note');
    const drawButtons = [byId('generate'), byId('next-round')];
    const tourneyName = byId('tourney-name');
    const allowNeedHost = byId('allow-need-host');
    const resultsSection = byId('results-section');
    const resultsRound = byId('results-round');
    const resultList = byId('results');
    const showResults = byId('show-results');
    const standingsSection = byId('standings-section');
    const standingsBody = byId('standings').tBodies[0];
    const standingsNote = byId('standings-note');
    const printTitle = byId('print-title');
    const PAGE_TITLE = document.title;

    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    // What the engine tells the page before any call: its outcomes, result slots, formats,
    // draw options and the seed limit.
    let contract = null;
    // The engine once it started, for what the page shows as it changes (the standings).
    let loaded = null;
    // A rejected promise, should the engine not start (no WebAssembly, say).
    const startEngine = async () => {
        const module = await startVandrelEngine();
        const data = module._vandrel_contract_data();
        contract = JSON.parse(decoder.decode(module.HEAPU8.subarray(data, data + module._vandrel_contract_size())));
        seedBox.max = String(contract.maxSeed);
        loaded = module;
        return module;
    };
    let engine = startEngine();
    // Thrown when the engine's memory has no room for a text the page copies in.
    const NO_ROOM = new RangeError('no room in the engine');

    // The tourney: its rounds in order, each {seed (null when a file did not say), json,
    // text (the pairing lines, LF-ended), drawnFrom (the Players text it was drawn from,
    // null when not known), parsed json}.
    let rounds = [];
    // What a tourney file says besides its roster and rounds: the tourney's name, its points
    // as --points takes them ('' for the usual ones), and its renames, [from, to, round]
    // each. The engine reads and writes them; the page only carries them.
    const freshInfo = () => ({name: '', points: '', renames: []});
    let info = freshInfo();
    // The players who sit the next round out, by name: no free round, no points.
    let sittingOut = new Set();
    // The round whose results are shown, by number; null: the latest.
    let resultsChoice = null;
    // Rounds taken back by Undo, the last one last: Redo brings them back until the next
    // draw.
    let undone = [];
    // How the Rounds list shows each round: {expanded, list, listBuilt, showAll, and the
    // item as last built: item, shownAs}.
    const views = new WeakMap();
    const viewOf = (round) => {
        if (!views.has(round)) {
            views.set(round, {expanded: null, list: null, listBuilt: false, showAll: false, item: null, shownAs: ''});
        }
        return views.get(round);
    };

    // Work the new round does not wait for: done once the browser is idle, or at once when
    // its part of the page comes into view first. A draw of 1,000 players otherwise spent
    // most of its time on result groups, standings and lists below the fold.
    const whenIdle = (run) => (window.requestIdleCallback ? requestIdleCallback(run, {timeout: 1000}) : setTimeout(run, 50));

    // `run` as a task for `part`: scheduling it twice before it runs runs it once. The part
    // is marked busy until then, so that a screen reader waits for it. Out of view, it waits
    // for the view when `costly()`.
    function deferred(part, run, costly) {
        let pending = false;
        let inView = false;
        const flush = () => {
            if (pending) {
                pending = false;
                part.removeAttribute('aria-busy');
                run();
            }
        };
        new IntersectionObserver((entries) => {
            inView = entries.at(-1).isIntersecting;
            if (inView) {
                flush();
            }
        }).observe(part);
        return () => {
            if (!pending) {
                pending = true;
                part.setAttribute('aria-busy', 'true');
                if (inView || part.hidden || !costly()) {
                    whenIdle(flush);
                }
            }
        };
    }

    function say(...lines) {
        message.textContent = lines.filter((line) => line).join('\n');
    }

    // The catalogue's request to draw first, which the engine's contract carries.
    async function sayGenerateFirst() {
        if (await engineOrSay()) {
            say(contract.generateFirst);
        }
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

    // The engine is built without exception handling, which would weigh on the page: it
    // checks for room before a draw, and should its memory run out all the same, it stops
    // (a WebAssembly.RuntimeError) and the next call starts a fresh one.
    function drawIn(module, roster, earlier, seed) {
        const byScore = document.querySelector('input[name="pair-by"]:checked')?.value === 'score';
        const options = (allowRepeats.checked ? contract.options.allowRepeats : 0) |
                        (allowNeedHost.checked ? contract.options.allowNeedHost : 0) |
                        (byScore ? contract.options.byScore : 0);
        let outcome;
        try {
            outcome = withInputs(module, [roster, earlier.join(SEPARATOR), [...sittingOut].join(SEPARATOR), infoText()],
                                 module._vandrel_generate, seed, options);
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

    function convertIn(module, json, format) {
        withInputs(module, [json], module._vandrel_convert, format);
        return slot(module, 'text');
    }

    // Reads an opened file, checked against the Players and the rounds so far: {error} or
    // {tourney (whether it replaces the tourney), roster, rounds: [{seed, json, text}],
    // sameAs and warning (what to ask about before a round joins)}.
    function openIn(module, bytes) {
        const outcome = withInputs(module, [bytes, players.value, roundJsons()], module._vandrel_open);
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

    // The info as the engine takes it: NUL-separated fields.
    function infoText() {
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

    function roundJsons() {
        return rounds.map((round) => round.json).join(SEPARATOR);
    }

    function standingsIn(module) {
        const outcome = withInputs(module, [players.value, roundJsons(), infoText()], module._vandrel_standings);
        return outcome === contract.outcomes.done ?
            {rows: JSON.parse(slot(module, 'json')).standings, notice: slot(module, 'notice')} : {rows: [], notice: ''};
    }

    // The round `json` with the result of its pair `pair` set to `word`: {json} or {error}.
    function resultIn(module, json, pair, word) {
        const outcome = withInputs(module, [json, word], module._vandrel_set_result, pair);
        return outcome === contract.outcomes.done ? {json: slot(module, 'json')} : {error: slot(module, 'message')};
    }

    // Renames a player in the roster and every round: {roster, jsons, texts, info} or {error}.
    function renameIn(module, from, to) {
        const outcome = withInputs(module, [players.value, roundJsons(), infoText(), from, to], module._vandrel_rename);
        if (outcome !== contract.outcomes.done) {
            return {error: slot(module, 'message')};
        }
        const split = (name) => (rounds.length === 0 ? [] : slot(module, name).split(SEPARATOR));
        return {roster: slot(module, 'roster'), jsons: split('json'), texts: split('text'), info: infoFrom(slot(module, 'info'))};
    }

    function tourneyFileIn(module) {
        withInputs(module, [players.value, roundJsons(), infoText()], module._vandrel_save);
        return slot(module, 'text');
    }

    // ---- Rounds -----------------------------------------------------------------------

    function makeRound({seed, json, text, drawnFrom}) {
        return {seed, json, text, drawnFrom, parsed: JSON.parse(json)};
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

    // The items are the engine's pairing lines: the pairs in order, then the free round.
    function buildList(round, list) {
        const lines = round.text.split('\n');
        const items = round.parsed.pairs.map((pair, k) => {
            const item = document.createElement('li');
            item.textContent = lines[k];
            if (pair.needs_host) {
                item.className = 'needs-host';
            }
            return item;
        });
        if (round.parsed.free_round !== null) {
            const item = document.createElement('li');
            item.className = 'free-round';
            item.textContent = lines[round.parsed.pairs.length];
            items.push(item);
        }
        list.replaceChildren(...items);
        viewOf(round).listBuilt = true;
    }

    // `expanded` is true or false once the organiser chose; 'auto' while the round is open
    // only for being the latest, which it stops being at the next round.
    function renderRound(round, number, isLatest) {
        const matches = round.parsed.pairs.length;
        const view = viewOf(round);
        // An item shown as it stands is kept: moving it would lay its list out again.
        const shownAs = `${number} ${isLatest}`;
        if (view.shownAs === shownAs) {
            return view.item;
        }
        if (view.expanded === null || (!isLatest && view.expanded === 'auto')) {
            view.expanded = isLatest && matches <= EAGER_MATCHES ? 'auto' : false;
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
        view.list ??= document.createElement('ol');
        const list = view.list;
        list.className = 'pairs';
        list.id = `round-${number}-pairs`;
        // Built once the page is idle: the list sits at the page's foot.
        if (!view.listBuilt && (view.expanded || matches <= EAGER_MATCHES)) {
            whenIdle(() => views.get(round) === view && !view.listBuilt && buildList(round, list));
        }
        const toggle = document.createElement('button');
        toggle.type = 'button';
        toggle.className = 'toggle';
        toggle.setAttribute('aria-controls', list.id);
        const show = (expanded) => {
            view.expanded = expanded;
            item.classList.toggle('collapsed', !expanded);
            toggle.setAttribute('aria-expanded', String(Boolean(expanded)));
            toggle.textContent = `${expanded ? 'Hide' : 'Show'} round ${number} (${count(matches, 'match', 'matches')})`;
            if (expanded && !view.listBuilt) {
                buildList(round, list);
            }
        };
        toggle.addEventListener('click', () => show(!view.expanded));
        show(view.expanded);
        item.append(heading, toggle, list);
        Object.assign(view, {item, shownAs});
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
        const shown = round && !viewOf(round).showAll ? firstLines(text, SHOWN_LINES) : text;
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
        timed('rounds list', () => {
            rounds.forEach((round, k) => {
                const item = renderRound(round, k + 1, k === rounds.length - 1);
                if (roundList.children[k] !== item) {
                    roundList.insertBefore(item, roundList.children[k] ?? null);
                }
            });
            while (roundList.children.length > rounds.length) {
                roundList.lastChild.remove();
            }
        });
        noRounds.hidden = rounds.length > 0;
        const round = latest();
        showLatestPairings();
        seedUsed.textContent = round ? seedLine(round, rounds.length) : '';
        const last = undone.at(-1);
        undoneNote.hidden = !last;
        undoneNote.textContent = last ? `Undone: round ${rounds.length + 1}, ` +
            `${last.seed === null ? 'seed not known' : `seed ${last.seed}`}. Redo brings it back until the next draw.` : '';
        redoButton.disabled = !last;
        markEditedRoster();
        timed('results', renderResults);
        renderStandings();
        renderName();
    }

    // ---- Results and standings ---------------------------------------------------------

    const RESULTS = [['host', 'Host won'], ['draw', 'Draw'], ['guest', 'Guest won']];

    function resultsNumber() {
        return resultsChoice !== null && resultsChoice < rounds.length ? resultsChoice : rounds.length;
    }

    function resultsCount(round) {
        const entered = round.parsed.pairs.filter((pair) => pair.result).length;
        return `${entered.toLocaleString('en')} of ${count(round.parsed.pairs.length, 'result', 'results')}`;
    }

    // A pair's item: its line and a radio group named by it. Each is a copy of one built
    // item, which takes the browser a fraction of building it anew.
    let resultItem = null;
    function resultGroup(line, pair, name, k) {
        if (!resultItem) {
            const group = document.createElement('div');
            group.setAttribute('role', 'radiogroup');
            group.className = 'choices';
            group.append(...RESULTS.map(([value, label]) => {
                const choice = document.createElement('label');
                const radio = document.createElement('input');
                radio.type = 'radio';
                radio.value = value;
                choice.append(radio, label);
                return choice;
            }));
            resultItem = document.createElement('li');
            resultItem.append(cell('span', '', 'pair-line'), group);
        }
        const item = resultItem.cloneNode(true);
        item.firstChild.textContent = line;
        item.lastChild.setAttribute('aria-label', line);
        for (const {firstChild: radio} of item.lastChild.children) {
            radio.name = name;
            radio.checked = pair.result === radio.value;
            radio.dataset.pair = String(k);
        }
        return item;
    }

    // The groups of the pairs in view come with the round, the others in chunks while the
    // browser is idle: the round shows first, and the page answers in between.
    const RESULTS_AT_ONCE = 20;
    const RESULTS_CHUNK = 250;
    let resultsBuild = null;

    function buildResults(round, number) {
        const build = {};
        resultsBuild = build;
        resultList.dataset.round = String(number);
        const lines = round.text.split('\n');
        const groups = (from, size) => round.parsed.pairs.slice(from, from + size)
            .map((pair, k) => resultGroup(lines[from + k], pair, `result-${number}-${from + k}`, from + k));
        const more = (from) => {
            if (resultsBuild !== build) {
                return;
            }
            if (from >= round.parsed.pairs.length) {
                resultList.removeAttribute('aria-busy');
                return;
            }
            // Each chunk as big as the list so far: a frame costs the browser time for every
            // group already in the list.
            const size = Math.max(from, RESULTS_CHUNK);
            resultList.append(...groups(from, size));
            whenIdle(() => more(from + size));
        };
        resultList.replaceChildren(...groups(0, RESULTS_AT_ONCE));
        if (round.parsed.pairs.length > RESULTS_AT_ONCE) {
            resultList.setAttribute('aria-busy', 'true');
        }
        whenIdle(() => more(RESULTS_AT_ONCE));
        showResults.hidden = true;
    }

    function renderResults() {
        resultsSection.hidden = rounds.length === 0;
        const number = resultsNumber();
        resultsRound.replaceChildren(...rounds.map((round, k) => {
            const option = cell('option', `Round ${k + 1} (${resultsCount(round)})`);
            option.value = String(k + 1);
            option.selected = k + 1 === number;
            return option;
        }));
        const round = rounds[number - 1];
        if (round && round.parsed.pairs.length <= EAGER_MATCHES) {
            buildResults(round, number);
            return;
        }
        resultsBuild = null;
        resultList.removeAttribute('aria-busy');
        resultList.replaceChildren();
        if (!round) {
            return;
        }
        showResults.hidden = false;
        showResults.textContent = `Enter the results of round ${number} (${count(round.parsed.pairs.length, 'match', 'matches')})`;
    }

    async function enterResult(radio) {
        const module = await engineOrSay();
        const number = Number(resultList.dataset.round);
        const round = rounds[number - 1];
        if (!module || !round) {
            return;
        }
        const set = resultIn(module, round.json, Number(radio.dataset.pair), radio.value);
        if (set.error) {
            say(set.error);
            return;
        }
        round.json = set.json;
        round.parsed = JSON.parse(set.json);
        resultsRound.options[number - 1].textContent = `Round ${number} (${resultsCount(round)})`;
        renderStandings();
        say(`Round ${number}: ${resultsCount(round)} entered.`);
        store();
    }

    const FIGURES = ['points', 'buchholz', 'sonneborn_berger', 'wins', 'played', 'free_rounds'];

    // The standings table, from the engine, with a Plays next round box per player on the
    // list: every player when `all`, as on paper.
    function buildStandings(all = false) {
        if (!loaded) {
            return;
        }
        const {rows, notice} = standingsIn(loaded);
        standingsSection.hidden = rows.length === 0;
        const shown = all ? rows : rows.slice(0, SHOWN_STANDINGS);
        standingsBody.replaceChildren(...shown.map((row) => {
            const line = document.createElement('tr');
            const name = cell('th', row.withdrawn ? `${row.name} (withdrawn)` : row.name);
            name.scope = 'row';
            line.append(cell('td', String(row.rank)), name, ...FIGURES.map((figure) => cell('td', String(row[figure]))));
            const plays = cell('td', '', 'plays');
            if (!row.withdrawn) {
                const box = document.createElement('input');
                box.type = 'checkbox';
                box.checked = !sittingOut.has(row.name);
                box.dataset.name = row.name;
                box.setAttribute('aria-label', `${row.name} plays next round`);
                plays.append(box);
            }
            line.append(plays);
            return line;
        }));
        const part = shown.length < rows.length ?
            `The table shows the first ${count(shown.length, 'player', 'players')} of ${rows.length.toLocaleString('en')}; ` +
            'Print standings takes all of them.' : '';
        standingsNote.textContent = [notice, part].filter((text) => text).join('\n');
        standingsNote.hidden = !standingsNote.textContent;
    }

    // Each result entered and each draw change the standings: they are computed again over
    // all rounds once, when the page is idle or the table comes into view; for a long list
    // of players (a second at 20,000 on a busy machine) only when it comes into view.
    const renderStandings = deferred(standingsSection, () => timed('standings', buildStandings),
                                     () => players.value.length > SLOW_ROSTER);

    // The tourney's name in the page's title, on the printouts and in the files' names.
    function renderName() {
        tourneyName.value = info.name;
        document.title = info.name ? `${info.name}: ${PAGE_TITLE}` : PAGE_TITLE;
        printTitle.textContent = info.name;
        printTitle.hidden = !info.name;
    }

    // What a downloaded file's name starts with: the tourney's name without the characters
    // that file systems refuse, or "vandrel".
    function fileStem() {
        return info.name.replace(/[\\/:*?"<>|\u0000-\u001f]+/g, '-').trim() || 'vandrel';
    }

    // Every list is printed in full: build those not built yet.
    function buildAllLists() {
        rounds.forEach((round, k) => {
            if (!viewOf(round).listBuilt) {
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

    // The revision of the tourney that this page last wrote or read: another one in
    // storage means another tab changed the tourney.
    let revision = null;
    // How many rounds the last stored tourney held, and the rounds the browser refused to
    // store since ({from, to}, or null).
    let storedRounds = 0;
    let refused = null;

    function tryStore(area, key, text) {
        try {
            area.setItem(key, text);
            return true;
        } catch {
            return false;
        }
    }

    function tryRemove(area, key) {
        try {
            area.removeItem(key);
        } catch {
            // Storage turned off: there is nothing to remove.
        }
    }

    function snapshot(revisionNow) {
        return JSON.stringify({
            version: 1,
            revision: revisionNow,
            players: players.value,
            // Whether each round was drawn from the Players text as it stands.
            rounds: rounds.map(({seed, json, drawnFrom}) => ({seed, json, fromPlayers: drawnFrom === players.value})),
            undone: undone.map(({seed, json}) => ({seed, json})),
            info,
            sittingOut: [...sittingOut],
        });
    }

    // The revision at the start of a stored tourney, read without reading all of it.
    function revisionOf(text) {
        return /^\{"version":1,"revision":"([^"]*)"/.exec(text.slice(0, 100))?.[1] ?? null;
    }

    function refusedText(missing) {
        const which = missing.from === missing.to ? `round ${missing.from}` : `rounds ${missing.from} to ${missing.to}`;
        return `The browser did not store ${which}.`;
    }

    // The revision whose tourney is in storage, and whether this page's tourney still waits
    // to be written.
    let writtenRevision = null;
    let writePending = false;
    let writeTimer = 0;
    // How long the last write took, in milliseconds.
    let writeCost = 0;

    // Stores the tourney. The new revision is claimed at once, so that another tab never
    // draws from an older tourney; the tourney itself, which takes a while to write when it
    // is big, follows once the page is idle.
    function store() {
        clearTimeout(rosterCheck);
        rosterCheck = 0;
        const next = `${Date.now().toString(36)}-${freshSeed().toString(36)}`;
        if (tryStore(localStorage, REVISION_KEY, next)) {
            revision = next;
        }
        // A big tourney takes a while to write (half a second at 20,000 players on a busy
        // machine): it waits until the changes pause, as when results are entered in a row.
        writePending = true;
        clearTimeout(writeTimer);
        writeTimer = setTimeout(() => whenIdle(writeTourney), writeCost > 50 ? 1000 : 0);
    }

    function writeTourney() {
        if (!writePending) {
            return;
        }
        writePending = false;
        const start = performance.now();
        const [text, written] = timed('write', () => {
            const snapshotText = snapshot(revision);
            return [snapshotText, tryStore(localStorage, STORAGE_KEY, snapshotText)];
        });
        writeCost = performance.now() - start;
        if (written) {
            writtenRevision = revision;
            storedRounds = rounds.length;
            if (refused) {
                refused = null;
                tryRemove(localStorage, REFUSED_KEY);
                tryRemove(sessionStorage, STORAGE_KEY);
            }
            return;
        }
        // Storage keeps the tourney it had, under its own revision.
        revision = writtenRevision;
        if (writtenRevision === null) {
            tryRemove(localStorage, REVISION_KEY);
        } else {
            tryStore(localStorage, REVISION_KEY, writtenRevision);
        }
        const missing = rounds.length > storedRounds ? {from: storedRounds + 1, to: rounds.length} : null;
        const news = !refused || JSON.stringify(missing) !== JSON.stringify(refused.missing);
        refused = {missing};
        // Remembered for a reload: the note where a small write still fits, and the whole
        // tourney in this tab's own storage, which a reload of the tab keeps.
        tryStore(localStorage, REFUSED_KEY, JSON.stringify(missing));
        tryStore(sessionStorage, STORAGE_KEY, text);
        if (news) {
            say(message.textContent, missing ? refusedText(missing) : '', STORAGE_REFUSED);
        }
    }

    function readStored(area) {
        try {
            const text = area.getItem(STORAGE_KEY);
            const saved = text ? JSON.parse(text) : null;
            return saved && saved.version === 1 ? saved : null;
        } catch {
            return null;
        }
    }

    function storedRevision() {
        try {
            return localStorage.getItem(REVISION_KEY);
        } catch {
            return null;
        }
    }

    // Shows the stored tourney `saved` (null: an empty one).
    async function adopt(saved) {
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        players.value = String(saved?.players ?? '');
        const asRound = ({seed, json, fromPlayers}) => makeRound({
            seed, json, text: convertIn(module, json, contract.formats.text), drawnFrom: fromPlayers ? players.value : null,
        });
        rounds = Array.isArray(saved?.rounds) ? saved.rounds.map(asRound) : [];
        undone = Array.isArray(saved?.undone) ? saved.undone.map(asRound) : [];
        info = saved?.info ?? freshInfo();
        sittingOut = new Set(Array.isArray(saved?.sittingOut) ? saved.sittingOut : []);
        revision = saved?.revision ?? null;
        writtenRevision = revision;
        renderRounds();
    }

    // What the browser refused to store before this visit, if anything.
    function readRefused() {
        try {
            return JSON.parse(localStorage.getItem(REFUSED_KEY));
        } catch {
            return null;
        }
    }

    async function restore() {
        const saved = readStored(localStorage);
        const missing = readRefused();
        const kept = missing ? readStored(sessionStorage) : null;
        if (kept && kept.rounds.length > (saved?.rounds?.length ?? 0)) {
            // This tab kept what the browser refused to store for good.
            await adopt(kept);
            storedRounds = saved?.rounds?.length ?? 0;
            refused = {missing};
            say(refusedText(missing), 'This tab still holds them, until it is closed: Save tourney first, to keep them ' +
                'in a file.');
            return;
        }
        await adopt(saved);
        storedRounds = rounds.length;
        if (missing) {
            refused = {missing};
            say(`${refusedText(missing)} They are lost, as the browser refused to store them before the page ` +
                'was reloaded. Save tourney keeps the rounds shown in a file.');
        }
    }

    // Another tab wrote the tourney: show it as it stands.
    async function followOtherTab() {
        await adopt(readStored(localStorage));
        storedRounds = rounds.length;
        say(CHANGED_ELSEWHERE);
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
        if (!/^[0-9]+$/.test(typed) || Number(typed) > contract.maxSeed) {
            return null;
        }
        return Number(typed);
    }

    const dialog = byId('confirm');

    // Asks in the page; resolves to whether the organiser agreed. Cancel has the focus, so
    // that Enter pressed twice clears or replaces nothing.
    function confirmInPage(question, yes) {
        byId('confirm-text').textContent = question;
        byId('confirm-yes').textContent = yes;
        dialog.returnValue = '';
        dialog.showModal();
        byId('confirm-no').focus();
        return new Promise((resolve) => {
            dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once: true});
        });
    }
    byId('confirm-yes').addEventListener('click', () => dialog.close('yes'));
    byId('confirm-no').addEventListener('click', () => dialog.close('no'));

    function roundsSoFar() {
        return count(rounds.length, 'round', 'rounds');
    }

    // On a narrow screen the Pairings sit below the entry: after a draw the page scrolls
    // to the draw buttons, so that the new round shows below them and the next action is
    // in reach.
    function showPairings() {
        if (matchMedia('(max-width: 47.99rem)').matches) {
            byId('next-round').closest('.actions').scrollIntoView({block: 'start'});
        }
    }

    // Runs `run` as a named step of the browser's performance timeline, where the
    // benchmarks (bench/web/) read where a draw's time goes.
    function timed(step, run) {
        const start = performance.now();
        try {
            return run();
        } finally {
            performance.measure(`vandrel ${step}`, {start});
        }
    }

    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

    // One draw, open or undo at a time: a click while one runs does nothing. A long one
    // first shows `working` on the button it came from.
    let busy = false;
    async function exclusive(run) {
        if (busy) {
            return;
        }
        busy = true;
        drawButtons.forEach((button) => button.setAttribute('aria-disabled', 'true'));
        try {
            await run();
        } finally {
            // Clicks that came while the engine ran are handled before the next frame.
            await nextFrame();
            drawButtons.forEach((button) => button.removeAttribute('aria-disabled'));
            busy = false;
        }
    }

    async function working(button, label, run) {
        const shown = button.textContent;
        button.textContent = label;
        button.classList.add('working');
        say(label);
        try {
            // Painted before the engine holds the page.
            await nextFrame();
            return run();
        } finally {
            button.textContent = shown;
            button.classList.remove('working');
        }
    }

    // Draws round 1 (`next` false, or no rounds yet) or the round after the latest.
    async function draw(next, button) {
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        const seed = chosenSeed();
        if (seed === null) {
            say(badSeed(contract.maxSeed));
            return;
        }
        if (storedRevision() !== revision) {
            await followOtherTab();
            return;
        }
        const later = next && rounds.length > 0;
        const earlier = later ? rounds.map((round) => round.json) : [];
        const number = later ? rounds.length + 1 : 1;
        const run = () => timed('engine', () => drawIn(module, players.value, earlier, seed));
        const result = players.value.length > SLOW_ROSTER ?
            await working(button, `Drawing round ${number}…`, run) : run();
        if (result.outcome !== contract.outcomes.done) {
            say(result.message, result.warning, result.notice);
            return;
        }
        if (!later && rounds.length > 0 &&
            !(await confirmInPage(`Start a new tourney? Round 1 replaces the ${roundsSoFar()} drawn so far.`,
                                  'Start over'))) {
            say('');
            return;
        }
        if (storedRevision() !== revision) {
            await followOtherTab();
            return;
        }
        const round = timed('read round', () => makeRound({seed, json: result.json, text: result.text, drawnFrom: players.value}));
        rounds = later ? [...rounds, round] : [round];
        undone = [];
        const satOut = [...sittingOut];
        sittingOut = new Set();
        resultsChoice = null;
        seedBox.value = '';
        timed('show', () => {
            renderRounds();
            say(roundSummary(round, rounds.length), satOut.length > 0 ? `Sitting out: ${satOut.join(', ')}.` : '',
                result.warning, result.notice);
        });
        timed('store', store);
        showPairings();
    }

    function undo() {
        if (rounds.length === 0) {
            say('There is no round to undo.');
            return;
        }
        const removed = rounds.length;
        const round = rounds.at(-1);
        rounds = rounds.slice(0, -1);
        undone = [...undone, round];
        renderRounds();
        const seed = round.seed === null ? 'its seed not known' : `seed ${round.seed}`;
        say(`Removed round ${removed} (${seed}). Redo brings it back.`,
            rounds.length > 0 ? `Round ${rounds.length} is the latest.` : 'No rounds left.');
        store();
    }

    function redo() {
        const round = undone.at(-1);
        if (!round) {
            say('There is no undone round to bring back.');
            return;
        }
        undone = undone.slice(0, -1);
        rounds = [...rounds, round];
        renderRounds();
        say(`Brought back round ${rounds.length}.`);
        store();
    }

    async function newTourney() {
        if (!(await confirmInPage('Start a new tourney? This clears the players and every round.', 'Clear everything'))) {
            return;
        }
        rounds = [];
        undone = [];
        info = freshInfo();
        sittingOut = new Set();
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
            await sayGenerateFirst();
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
            await sayGenerateFirst();
            return;
        }
        const module = await engineOrSay();
        if (!module) {
            return;
        }
        const number = rounds.length;
        if (format === 'csv') {
            download(`${fileStem()}-round-${number}.csv`, convertIn(module, round.json, contract.formats.csv), 'text/csv');
        } else {
            download(`${fileStem()}-round-${number}.txt`, platformText(round.text), 'text/plain');
        }
        say(`Downloaded round ${number}.`);
    }

    async function saveTourney() {
        if (rounds.length === 0) {
            await sayGenerateFirst();
            return;
        }
        const module = await engineOrSay();
        if (module) {
            download(`${fileStem()}-tourney.json`, tourneyFileIn(module), 'application/json');
            say(`Saved the tourney: ${roundsSoFar()}.`);
        }
    }

    async function renamePlayer() {
        const module = await engineOrSay();
        const from = byId('rename-from').value.trim();
        const to = byId('rename-to').value.trim();
        if (!module) {
            return;
        }
        if (storedRevision() !== revision) {
            await followOtherTab();
            return;
        }
        const renamed = renameIn(module, from, to);
        if (renamed.error) {
            say(`Cannot rename ${from || 'nobody'} to ${to || 'nothing'}: ${renamed.error}.`);
            return;
        }
        const rosterWas = players.value;
        players.value = renamed.roster;
        rounds.forEach((round, k) => {
            Object.assign(round, {json: renamed.jsons[k], text: renamed.texts[k], parsed: JSON.parse(renamed.jsons[k])});
            if (round.drawnFrom === rosterWas) {
                round.drawnFrom = players.value;
            }
            views.delete(round);
        });
        info = renamed.info;
        if (sittingOut.delete(from)) {
            sittingOut.add(to);
        }
        undone = [];
        renderRounds();
        say(`Renamed ${from} to ${to} in the list of players and in ${roundsSoFar()}.`);
        store();
    }

    // ---- Printing ---------------------------------------------------------------------


    const printSheet = byId('print-sheet');

    function cell(tag, text, className) {
        const element = document.createElement(tag);
        element.textContent = text;
        if (className) {
            element.className = className;
        }
        return element;
    }

    // The sheet of the latest round: the round and the date, then a row per pair with its
    // table number and boxes for the result; no row splits across pages.
    function buildRoundSheet() {
        const round = latest();
        const number = rounds.length;
        const heading = cell('h2', info.name ? `${info.name}: round ${number}` : `Round ${number}`);
        const date = cell('p', new Date().toLocaleDateString(undefined, {dateStyle: 'long'}), 'sheet-date');
        const table = document.createElement('table');
        const head = document.createElement('thead');
        const headRow = document.createElement('tr');
        headRow.append(...['Table', 'Host', 'Guest', 'Host won', 'Draw', 'Guest won'].map((text) => cell('th', text)));
        head.append(headRow);
        const body = document.createElement('tbody');
        round.parsed.pairs.forEach((pair, k) => {
            const row = document.createElement('tr');
            row.append(cell('td', String(k + 1)), cell('td', pair.host),
                       cell('td', pair.needs_host ? `${pair.guest} (need a host)` : pair.guest),
                       cell('td', '', 'box'), cell('td', '', 'box'), cell('td', '', 'box'));
            body.append(row);
        });
        table.append(head, body);
        const freeLine = round.text.split('\n')[round.parsed.pairs.length];
        const free = round.parsed.free_round === null ? [] : [cell('p', freeLine)];
        printSheet.replaceChildren(heading, date, table, ...free);
    }

    // Prints the latest round on a sheet of its own, the standings, or every round.
    function print(what) {
        if (!latest() && what !== 'standings') {
            sayGenerateFirst();
            return;
        }
        if (what !== 'round') {
            buildStandings(true);
        }
        if (what === 'round') {
            buildRoundSheet();
        } else {
            buildAllLists();
        }
        document.body.classList.add(`printing-${what}`);
        window.print();
    }
    window.addEventListener('afterprint', () => {
        document.body.classList.remove('printing-round', 'printing-standings', 'printing-tourney');
        printSheet.replaceChildren();
        if (standingsBody.rows.length > SHOWN_STANDINGS) {
            buildStandings();
        }
    });

    // A tourney file replaces the tourney; a round file adds its round after the others,
    // once the organiser agreed to what it repeats or breaks.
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
        if (read.tourney && rounds.length > 0 &&
            !(await confirmInPage(`Open ${file.name}? It replaces the ${roundsSoFar()} drawn so far.`, 'Open'))) {
            return;
        }
        const doubts = [read.sameAs, read.warning].filter((doubt) => doubt).join('\n');
        if (!read.tourney && doubts &&
            !(await confirmInPage(`${file.name}: ${doubts}\nAdd it as round ${rounds.length + 1} all the same?`,
                                  'Add the round'))) {
            say(`Did not open ${file.name}.`);
            return;
        }
        if (read.tourney) {
            players.value = read.roster;
            info = read.info;
            sittingOut = new Set();
        }
        const drawnFrom = players.value;
        const opened = read.rounds.map((round) => makeRound({...round, drawnFrom}));
        rounds = read.tourney ? opened : [...rounds, ...opened];
        undone = [];
        renderRounds();
        say(read.tourney ? `Opened ${file.name}: a tourney of ${roundsSoFar()}.`
                         : `Opened ${file.name} as round ${rounds.length}.`, read.tourney ? '' : doubts);
        store();
    }

    // ---- Wiring -----------------------------------------------------------------------

    // The second click of a double click (detail 2) is no second request.
    const once = (run) => (event) => {
        if (!(event && event.detail > 1)) {
            exclusive(run);
        }
    };
    byId('generate').addEventListener('click', once(() => draw(false, byId('generate'))));
    byId('next-round').addEventListener('click', once(() => draw(true, byId('next-round'))));
    byId('undo').addEventListener('click', once(undo));
    redoButton.addEventListener('click', once(redo));
    byId('new-tourney').addEventListener('click', once(newTourney));
    byId('copy').addEventListener('click', copy);
    byId('download-csv').addEventListener('click', () => downloadRound('csv'));
    byId('download-text').addEventListener('click', () => downloadRound('text'));
    byId('save').addEventListener('click', saveTourney);
    byId('print-round').addEventListener('click', () => print('round'));
    byId('print-standings').addEventListener('click', () => print('standings'));
    byId('print-tourney').addEventListener('click', () => print('tourney'));
    // A result chosen while a round is drawn is not taken: the list shows the results as
    // they stand again.
    resultList.addEventListener('change', (event) => (busy ? renderResults() : exclusive(() => enterResult(event.target))));
    resultsRound.addEventListener('change', () => {
        const number = Number(resultsRound.value);
        resultsChoice = number === rounds.length ? null : number;
        renderResults();
    });
    showResults.addEventListener('click', () => {
        buildResults(rounds[resultsNumber() - 1], resultsNumber());
        resultList.querySelector('input')?.focus();
    });
    standingsBody.addEventListener('change', (event) => {
        const {name} = event.target.dataset;
        if (event.target.checked) {
            sittingOut.delete(name);
        } else {
            sittingOut.add(name);
        }
        say(sittingOut.size > 0 ? `Sitting out the next round: ${[...sittingOut].join(', ')}.` : 'Everybody plays the next round.');
        store();
    });
    tourneyName.addEventListener('change', () => {
        info = {...info, name: tourneyName.value.trim()};
        renderName();
        store();
    });
    byId('rename').addEventListener('click', once(renamePlayer));
    byId('open').addEventListener('click', () => openFile.click());
    openFile.addEventListener('change', () => {
        const [file] = openFile.files;
        openFile.value = '';
        if (file) {
            exclusive(() => open(file));
        }
    });
    seedBox.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            exclusive(() => draw(true, byId('next-round')));
        }
    });
    players.addEventListener('input', () => {
        // The note above the round shows at the keystroke, not a moment later, when it would
        // move the buttons below it under a pointer on its way to them.
        markEditedRoster();
        clearTimeout(rosterCheck);
        rosterCheck = setTimeout(() => {
            rosterCheck = 0;
            renderStandings();
            store();
        }, 200);
    });
    showAll.addEventListener('click', () => {
        viewOf(latest()).showAll = true;
        showLatestPairings();
    });
    // Another tab's tourney is followed once it is written, not when its revision is
    // claimed: until then storage holds the tourney before it.
    window.addEventListener('storage', (event) => {
        if (event.key === STORAGE_KEY && event.newValue && revisionOf(event.newValue) !== revision) {
            exclusive(followOtherTab);
        }
    });
    window.addEventListener('beforeprint', buildAllLists);
    window.addEventListener('pagehide', () => {
        if (rosterCheck) {
            store();
        }
        writeTourney();
    });

    exclusive(restore);
})();
