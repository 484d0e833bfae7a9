// The printed round: a sheet of its own, the round and the date, then a row per pair with
// its table number and boxes for the result; no row splits across pages.
import {byId, cell} from '../dom.js';
import {latest} from '../tourney.js';

const printSheet = byId('print-sheet');

export function buildRoundSheet(tourney) {
    const round = latest(tourney);
    const number = tourney.rounds.length;
    const {name} = tourney.info;
    const heading = cell('h2', name ? `${name}: round ${number}` : `Round ${number}`);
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

export function clearRoundSheet() {
    printSheet.replaceChildren();
}
