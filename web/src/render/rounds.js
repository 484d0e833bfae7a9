// The Rounds list: a folded or open item per round, its pairing lines built only when it
// is shown or printed.
import {byId, cell, timed, whenIdle} from '../dom.js';
import {count, howWords, seedWords} from '../words.js';

// Rounds up to this many matches have their list built at once; bigger ones when shown or
// printed, so that a draw of thousands of names is not slowed by their layout.
export const EAGER_MATCHES = 1000;

const roundList = byId('rounds');
const noRounds = byId('no-rounds');

// What was built for each round, by the round's id: {item, list, listBuilt, toggle,
// shownAs}. A round's list, once built, is kept: its lines do not change.
const built = new Map();

// The items are the engine's pairing lines: the pairs in order, then the free round.
function buildList(round, list) {
    const lines = round.text.split('\n');
    const items = round.parsed.pairs.map((pair, k) => {
        const item = cell('li', lines[k]);
        if (pair.needs_host) {
            item.className = 'needs-host';
        }
        return item;
    });
    if (round.parsed.free_round !== null) {
        items.push(cell('li', lines[round.parsed.pairs.length], 'free-round'));
    }
    list.replaceChildren(...items);
    built.get(round.id).listBuilt = true;
}

// The fold of a round: true or false once the organiser chose; 'auto' while it is open
// only for being the latest, which it stops being at the next round.
function foldOf(round, isLatest, folds) {
    const fold = folds.get(round.id);
    if (fold === undefined || (!isLatest && fold === 'auto')) {
        const chosen = isLatest && round.parsed.pairs.length <= EAGER_MATCHES ? 'auto' : false;
        folds.set(round.id, chosen);
        return chosen;
    }
    return fold;
}

// The item of round `number`; an item shown as it stands is kept: moving it would lay its
// list out again.
function itemOf(round, number, isLatest, onToggle) {
    const shownAs = `${number} ${isLatest}`;
    const was = built.get(round.id);
    if (was && was.shownAs === shownAs) {
        return was;
    }
    const matches = round.parsed.pairs.length;
    const item = cell('li', '', 'round');
    const heading = document.createElement('h3');
    heading.append(cell('span', `Round ${number}`), ' ', cell('span', seedWords(round), 'round-seed'));
    const list = was?.list ?? document.createElement('ol');
    list.className = 'pairs';
    list.id = `round-${number}-pairs`;
    const toggle = cell('button', '', 'toggle');
    toggle.type = 'button';
    toggle.setAttribute('aria-controls', list.id);
    toggle.addEventListener('click', () => onToggle(round.id));
    item.append(heading, ...(round.how ? [cell('span', howWords(round.how), 'round-how')] : []), toggle, list);
    const part = {item, list, toggle, number, matches, listBuilt: was?.listBuilt ?? false, shownAs};
    built.set(round.id, part);
    // Built once the page is idle: the list sits at the page's foot.
    if (!part.listBuilt && matches <= EAGER_MATCHES) {
        whenIdle(() => built.get(round.id) === part && !part.listBuilt && buildList(round, list));
    }
    return part;
}

function show(round, part, expanded) {
    part.item.classList.toggle('collapsed', !expanded);
    part.toggle.setAttribute('aria-expanded', String(Boolean(expanded)));
    part.toggle.textContent = `${expanded ? 'Hide' : 'Show'} round ${part.number} (${count(part.matches, 'match', 'matches')})`;
    if (expanded && !part.listBuilt) {
        buildList(round, part.list);
    }
}

// `folds`: each round's fold by its id (foldOf), kept by the page's view.
export function renderRounds(tourney, folds, onToggle) {
    timed('rounds list', () => {
        const {rounds} = tourney;
        rounds.forEach((round, k) => {
            const isLatest = k === rounds.length - 1;
            const part = itemOf(round, k + 1, isLatest, onToggle);
            const expanded = foldOf(round, isLatest, folds);
            show(round, part, expanded);
            if (roundList.children[k] !== part.item) {
                roundList.insertBefore(part.item, roundList.children[k] ?? null);
            }
        });
        while (roundList.children.length > rounds.length) {
            roundList.lastChild.remove();
        }
        // An undone round keeps what was built for it, for Redo.
        const ids = new Set([...rounds, ...tourney.undone].map((round) => round.id));
        for (const id of built.keys()) {
            if (!ids.has(id)) {
                built.delete(id);
                folds.delete(id);
            }
        }
    });
    noRounds.hidden = tourney.rounds.length > 0;
}

// Every list is printed in full: builds those not built yet.
export function buildAllLists(tourney) {
    tourney.rounds.forEach((round) => {
        const part = built.get(round.id);
        if (part && !part.listBuilt) {
            buildList(round, part.list);
        }
    });
}
