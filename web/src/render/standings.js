// The Standings table, from the engine, with a Plays next round box per player on the
// list.
import {byId, cell, deferred, timed} from '../dom.js';
import * as engine from '../engine.js';
import {count} from '../words.js';

// The table shows this many players of a bigger tourney.
export const SHOWN_STANDINGS = 1000;
// A roster this long (about 2,000 names) takes the engine long enough to rank that the
// page ranks it only when the table comes into view.
export const SLOW_ROSTER = 40_000;

const FIGURES = ['points', 'buchholz', 'sonneborn_berger', 'wins', 'played', 'free_rounds'];

const standingsSection = byId('standings-section');
const standingsBody = byId('standings').tBodies[0];
const standingsNote = byId('standings-note');
const playerNames = byId('player-names');

// The tourney the table was last asked to show.
let wanted = null;

// Builds the table: every player when `all`, as on paper.
export function buildStandings(tourney, all = false) {
    if (!engine.loaded) {
        return;
    }
    const {rows, notice} = engine.standings(engine.loaded, tourney);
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
            box.checked = !tourney.sittingOut.includes(row.name);
            box.dataset.name = row.name;
            box.setAttribute('aria-label', `${row.name} plays next round`);
            plays.append(box);
        }
        line.append(plays);
        return line;
    }));
    // Rename player picks from every player of the tourney, those who left too.
    playerNames.replaceChildren(...rows.map((row) => {
        const option = document.createElement('option');
        option.value = row.name;
        return option;
    }));
    const part = shown.length < rows.length ?
        `The table shows the first ${count(shown.length, 'player', 'players')} of ${rows.length.toLocaleString('en')}; ` +
        'Print standings takes all of them.' : '';
    standingsNote.textContent = [notice, part].filter((text) => text).join('\n');
    standingsNote.hidden = !standingsNote.textContent;
}

// Whether the table shows only part of the players.
export const standingsCut = () => standingsBody.rows.length > SHOWN_STANDINGS;

// Each result entered and each draw change the standings: they are computed again over all
// rounds once, when the page is idle or the table comes into view; for a long list of
// players (a second at 20,000 on a busy machine) only when it comes into view.
const scheduled = deferred(standingsSection, () => timed('standings', () => buildStandings(wanted)),
                           () => wanted.players.length > SLOW_ROSTER);

// What the standings depend on; who sits out shows in the boxes already, as ticked.
let shownFrom = null;
export function renderStandings(tourney) {
    const from = [tourney.players, tourney.rounds, tourney.info.points, tourney.info.renames];
    wanted = tourney;
    if (shownFrom && from.every((part, k) => part === shownFrom[k])) {
        return;
    }
    shownFrom = from;
    scheduled();
}

// Who the box of `box` is for, and whether they play.
export function playsBox(box) {
    return {name: box.dataset.name, plays: box.checked};
}
