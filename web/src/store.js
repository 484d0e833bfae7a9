// The one way a change reaches the tourney: this module holds the tourney, keeps it in
// the browser's storage, and guards it against another tab's changes. Every change goes
// through `change` (drawing, undo, redo, results, renames, opening a file, a new
// tourney) or `edit` (the Players text, the name, who sits out); each finds out first
// whether another tab wrote the tourney since this one last read or wrote it, and so
// never writes over a tourney it has not seen.
//
// In storage: the tourney under STORAGE_KEY, a revision that changes with every write
// under REVISION_KEY, so that a tab sees another tab's write, and under REFUSED_KEY the
// rounds the browser refused to store, remembered for the next visit. What survives a
// refused write: storage keeps the tourney it had, under its own revision; this tab keeps
// its tourney in memory and in its own session storage, which a reload of the tab keeps.
import {whenIdle} from './dom.js';
import {asTyped, emptyTourney, freshInfo, freshOptions, makeRound} from './tourney.js';

const STORAGE_KEY = 'vandrel.tourney';
const REVISION_KEY = 'vandrel.revision';
const REFUSED_KEY = 'vandrel.refused';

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

function tryRead(area, key) {
    try {
        return area.getItem(key);
    } catch {
        return null;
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

// The revision at the start of a stored tourney, read without reading all of it.
function revisionOf(text) {
    return /^\{"version":1,"revision":"([^"]*)"/.exec(text.slice(0, 100))?.[1] ?? null;
}

function snapshot(tourney, revision) {
    return JSON.stringify({
        version: 1,
        revision,
        players: tourney.players,
        // Whether each round was drawn from the Players text as it stands.
        rounds: tourney.rounds.map(({seed, json, drawnFrom, how}) => ({seed, json, fromPlayers: drawnFrom === tourney.players, how})),
        undone: tourney.undone.map(({seed, json, how}) => ({seed, json, how})),
        info: tourney.info,
        sittingOut: tourney.sittingOut,
        options: tourney.options,
    });
}

function freshRevision() {
    return `${Date.now().toString(36)}-${crypto.getRandomValues(new Uint32Array(1))[0].toString(36)}`;
}




// The store of the page. `textOf(json)` gives a stored round's pairing lines;
// `changed()` shows the tourney after every change; `followed()` is told when the
// tourney shown is another tab's; `refused(missing)` when the browser refused to store
// rounds (`missing`: {from, to}, or null when only the players or names were refused).
export function createStore({textOf, changed, followed, refused: sayRefused, timed}) {
    let tourney = emptyTourney();
    // The revision of the tourney that this page last wrote or read: another one in
    // storage means another tab changed the tourney.
    let revision = null;
    // The revision whose tourney is in storage, and whether this page's tourney still
    // waits to be written.
    let writtenRevision = null;
    let writePending = false;
    let writeTimer = 0;
    // How long the last write took, in milliseconds.
    let writeCost = 0;
    // How many rounds the last stored tourney held, and the rounds the browser refused to
    // store since ({missing: {from, to} or null}, or null).
    let storedRounds = 0;
    let refused = null;

    const stale = () => tryRead(localStorage, REVISION_KEY) !== revision;

    // Keeps `next` as the tourney. The new revision is claimed at once, so that another
    // tab never draws from an older tourney; the tourney itself, which takes a while to
    // write when it is big, follows once the page is idle.
    function keep(next) {
        tourney = next;
        const claimed = freshRevision();
        if (tryStore(localStorage, REVISION_KEY, claimed)) {
            revision = claimed;
        }
        // A big tourney takes a while to write (half a second at 20,000 players on a busy
        // machine): it waits until the changes pause, as when results are entered in a row.
        writePending = true;
        clearTimeout(writeTimer);
        writeTimer = setTimeout(() => whenIdle(write), writeCost > 50 ? 1000 : 0);
        changed();
    }

    function write() {
        if (!writePending) {
            return;
        }
        writePending = false;
        const start = performance.now();
        const [text, written] = timed('write', () => {
            const snapshotText = snapshot(tourney, revision);
            return [snapshotText, tryStore(localStorage, STORAGE_KEY, snapshotText)];
        });
        writeCost = performance.now() - start;
        if (written) {
            writtenRevision = revision;
            storedRounds = tourney.rounds.length;
            if (refused) {
                refused = null;
                tryRemove(localStorage, REFUSED_KEY);
                tryRemove(sessionStorage, STORAGE_KEY);
            }
            return;
        }
        revision = writtenRevision;
        if (writtenRevision === null) {
            tryRemove(localStorage, REVISION_KEY);
        } else {
            tryStore(localStorage, REVISION_KEY, writtenRevision);
        }
        const missing = tourney.rounds.length > storedRounds ? {from: storedRounds + 1, to: tourney.rounds.length} : null;
        const news = !refused || JSON.stringify(missing) !== JSON.stringify(refused.missing);
        refused = {missing};
        tryStore(localStorage, REFUSED_KEY, JSON.stringify(missing));
        tryStore(sessionStorage, STORAGE_KEY, text);
        if (news) {
            sayRefused(missing);
        }
    }

    // The stored tourney `saved` (null: an empty one) as this page's tourney.
    function adopt(saved) {
        const players = asTyped(String(saved?.players ?? ''));
        const asRound = ({seed, json, fromPlayers, how}) => makeRound({
            seed, json, text: textOf(json), drawnFrom: fromPlayers ? players : null, how: how ?? null,
        });
        tourney = {
            players,
            rounds: Array.isArray(saved?.rounds) ? saved.rounds.map(asRound) : [],
            undone: Array.isArray(saved?.undone) ? saved.undone.map(asRound) : [],
            info: saved?.info ?? freshInfo(),
            sittingOut: Array.isArray(saved?.sittingOut) ? [...new Set(saved.sittingOut)] : [],
            // A tourney stored before the options were kept draws as a fresh page did.
            options: {...freshOptions(), ...saved?.options},
        };
        revision = saved?.revision ?? null;
        writtenRevision = revision;
        changed();
    }

    // Another tab wrote the tourney: show it as it stands.
    function follow() {
        adopt(readStored(localStorage));
        storedRounds = tourney.rounds.length;
        followed();
    }

    return {
        current: () => tourney,

        // Reads the stored tourney at the page's start: what to say about rounds the
        // browser refused to store before, as {missing, kept (whether this tab still holds
        // them)}, or null.
        restore() {
            const saved = readStored(localStorage);
            let missing = null;
            try {
                missing = JSON.parse(localStorage.getItem(REFUSED_KEY));
            } catch {
                // Nothing remembered.
            }
            const kept = missing ? readStored(sessionStorage) : null;
            if (kept && kept.rounds.length > (saved?.rounds?.length ?? 0)) {
                adopt(kept);
                storedRounds = saved?.rounds?.length ?? 0;
                refused = {missing};
                return {missing, kept: true};
            }
            adopt(saved);
            storedRounds = tourney.rounds.length;
            if (missing) {
                refused = {missing};
                return {missing, kept: false};
            }
            return null;
        },

        // Runs `run` (the tourney → the changed tourney, or null for no change; it may
        // wait for the organiser) and keeps what it gives, when this tab's tourney is the
        // one in storage both before and after it ran; otherwise shows the stored tourney
        // and keeps nothing. Resolves to whether the change was kept.
        async change(run) {
            if (stale()) {
                follow();
                return false;
            }
            const next = await run(tourney);
            if (!next) {
                return false;
            }
            if (stale()) {
                follow();
                return false;
            }
            keep(next);
            return true;
        },

        // An edit of what the organiser types or ticks (`edit`: the tourney, and whether
        // it is another tab's tourney just shown → the edited tourney), made on the stored
        // tourney when another tab changed it, so that it neither writes over the other
        // tab's rounds nor is lost.
        edit(edit) {
            const followedNow = stale();
            if (followedNow) {
                follow();
            }
            keep(edit(tourney, followedNow));
        },

        // The tourney as the organiser types, shown at once and kept by the next `edit`.
        type(edit) {
            tourney = edit(tourney);
        },

        // Whether the storage `event` brings another tab's tourney. It is followed once it
        // is written, not when its revision is claimed: until then storage holds the
        // tourney before it.
        brings: (event) => event.key === STORAGE_KEY && Boolean(event.newValue) && revisionOf(event.newValue) !== revision,

        // Shows the stored tourney, another tab's.
        follow,

        // Writes now what waits to be written, as the page goes away.
        flush: write,
    };
}
