// Where the time of Next round goes on the page, for VANDREL_BENCH_PLAYERS players (20,000
// by default): the page's own steps as it measures them (the engine call, reading the
// round back, showing it, storing the tourney), the frame after, and, in a second copy of
// the engine in the same page, how much of the engine call is reading the earlier rounds.
// Beside it vandrel-cli --avoid on the same rounds. Then one result entered, and what the
// page does once the round is shown (the standings, the storage write). Chromium's trace
// gives the main thread's CPU time of each, which the machine's load moves less than the
// wall times. Usage: node bench/web/draw_profile.mjs (needs the native and web builds;
// VANDREL_PAGE_DIR picks another build of the page). The load average is printed with the
// figures.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {loadavg, tmpdir} from 'node:os';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const tests = `${root}/tests/web`;
const {chromium} = createRequire(`${tests}/package.json`)('@playwright/test');
const {controls, generatedRoster, launchOptions, pageUrl, cliPath} =
    await import(pathToFileURL(`${tests}/vandrel.mjs`).href);

const PLAYERS = Number(process.env.VANDREL_BENCH_PLAYERS || 20000);
const ROUNDS = Number(process.env.VANDREL_BENCH_ROUNDS || 6);
const roster = generatedRoster(PLAYERS);
const folder = mkdtempSync(`${tmpdir()}/vandrel-bench-`);
writeFileSync(`${folder}/players.txt`, roster);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');

function cliMilliseconds(number, seed) {
    const avoid = Array.from({length: number - 1}, (_, k) => ['--avoid', `${folder}/round-${k + 1}.txt`]).flat();
    const start = process.hrtime.bigint();
    const run = spawnSync(cliPath, ['--seed', String(seed), ...avoid, '-o', `${folder}/round-${number}.txt`,
                                    `${folder}/players.txt`], {stdio: ['ignore', 'ignore', 'ignore']});
    if (run.status !== 0) {
        throw new Error(`vandrel-cli refused round ${number}`);
    }
    return Number(process.hrtime.bigint() - start) / 1e6;
}

// Next round with `seed`: click to the round's seed line shown and the next frame drawn,
// and the page's own steps, marked on the timeline for the trace; then the page's work
// after it, until it is idle again.
async function nextRound(page, seed) {
    const row = await page.evaluate((typed) => new Promise((resolve) => {
        performance.clearMeasures();
        document.getElementById('seed').value = String(typed);
        const seedUsed = document.getElementById('seed-used');
        performance.mark('bench start');
        const start = performance.now();
        const observer = new MutationObserver(() => {
            if (!seedUsed.textContent.includes(`seed ${typed}.`)) {
                return;
            }
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => {
                performance.mark('bench shown');
                resolve({total: performance.now() - start, ...steps('bench shown')});
            }));
        });
        observer.observe(seedUsed, {childList: true, characterData: true, subtree: true});
        document.getElementById('next-round').click();
    }), seed);
    return {...row, after: await afterwards(page)};
}

// The page's own steps since the last clearMeasures, by name: those begun before the mark
// `before`, or after it (`after`).
const stepsSource = `window.steps = (mark, after = false) => {
    const at = performance.getEntriesByName(mark, 'mark').at(-1)?.startTime ?? Infinity;
    return Object.fromEntries(performance.getEntriesByType('measure')
        .filter((m) => m.name.startsWith('vandrel ') && (m.startTime >= at) === after).map((m) => [m.name.slice(8), m.duration]));
};`;

// The steps the page took once the round was shown, after it has been idle for two seconds.
function afterwards(page) {
    return page.evaluate(() => new Promise((resolve) => {
        let quiet = 0;
        const wait = () => requestIdleCallback((deadline) => {
            quiet = deadline.timeRemaining() > 40 ? quiet + 1 : 0;
            if (quiet < 20) {
                setTimeout(wait, 100);
                return;
            }
            performance.mark('bench idle');
            resolve(steps('bench shown', true));
        });
        wait();
    }));
}

// Enters "Host won" for the first pair of the latest round (its groups built first, when
// the round is too big for them to come with it): click to the status saying so and the
// next frame drawn, then the page's work after it.
async function enterResult(page) {
    const button = page.locator('#show-results');
    if (await button.isVisible()) {
        await button.click();
    }
    const row = await page.evaluate(() => new Promise((resolve) => {
        performance.clearMeasures();
        const radio = document.querySelector('#results input[value="host"]:not(:checked)');
        const status = document.getElementById('message');
        performance.mark('bench start');
        const start = performance.now();
        const observer = new MutationObserver(() => {
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => {
                performance.mark('bench shown');
                resolve({total: performance.now() - start, ...steps('bench shown')});
            }));
        });
        observer.observe(status, {childList: true, characterData: true, subtree: true});
        radio.click();
    }));
    return {...row, after: await afterwards(page)};
}

// The renderer's main thread in the trace: CPU time (thread time, which other processes
// on the machine slow less than wall time) of its tasks from each 'bench start' to the
// 'bench shown' after it, and from there to 'bench idle'; and of the layout, style and
// paint within them.
function mainThreadCpu(events) {
    const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
    const marks = events.filter((e) => e.cat.includes('blink.user_timing') && e.name.startsWith('bench ') && e.ph !== 'e')
        .sort((a, b) => a.ts - b.ts);
    const on = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.tdur !== undefined);
    const task = ['ThreadControllerImpl::RunTask'];
    const kinds = {layout: ['Layout', 'UpdateLayoutTree'], paint: ['PrePaint', 'Paint', 'Layerize', 'Commit']};
    const spans = [];
    for (let k = 0; k + 1 < marks.length; ++k) {
        if (marks[k].name === 'bench idle') {
            continue;
        }
        const [from, to] = [marks[k].ts, marks[k + 1].ts];
        const within = on.filter((e) => e.ts >= from && e.ts < to);
        const sum = (names) => within.filter((e) => names.includes(e.name)).reduce((t, e) => t + e.tdur / 1000, 0);
        spans.push({cpu: sum(task), layout: sum(kinds.layout), paint: sum(kinds.paint)});
    }
    return spans;
}

// In a second copy of the engine: reading the tourney's rounds alone (each converted to
// text, which reads it whole), the share of a draw spent on the earlier rounds.
function readingMilliseconds(page) {
    return page.evaluate(async () => {
        const module = await startVandrelEngine();
        const saved = JSON.parse(localStorage.getItem('vandrel.tourney'));
        const encoder = new TextEncoder();
        const start = performance.now();
        for (const {json} of saved.rounds) {
            const bytes = encoder.encode(json);
            const address = module._malloc(bytes.length);
            module.HEAPU8.set(bytes, address);
            module._vandrel_convert(address, bytes.length, 0);
            module._free(address);
        }
        return performance.now() - start;
    });
}

const loadAtStart = load();
const browser = await chromium.launch(launchOptions);
try {
    const page = await browser.newPage();
    await page.goto(pageUrl);
    await page.evaluate(stepsSource);
    const ui = controls(page);
    await page.evaluate((text) => {
        const box = document.getElementById('players');
        box.value = text;
        box.dispatchEvent(new Event('input'));
    }, roster);
    await ui.seed.fill('1');
    await ui.generate.click();
    await ui.seedUsed.filter({hasText: 'Round 1, seed 1.'}).waitFor({timeout: 120_000});
    cliMilliseconds(1, 1);

    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', (data) => events.push(...data.value));
    await cdp.send('Tracing.start', {categories: 'devtools.timeline,blink.user_timing,toplevel', transferMode: 'ReportEvents'});
    const rows = [];
    const cli = [];
    for (let number = 2; number <= ROUNDS; ++number) {
        rows.push(await nextRound(page, number));
        cli.push(cliMilliseconds(number, number));
    }
    const result = await enterResult(page);
    const traced = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await traced;
    const cpu = mainThreadCpu(events);
    const reading = await readingMilliseconds(page);
    const ms = (value) => (value === undefined ? '-' : `${value.toFixed(0)} ms`);
    console.log(`load average ${loadAtStart} at the start, ${load()} at the end`);
    console.log(`${PLAYERS.toLocaleString('en')} players, rounds 2 to ${ROUNDS}, Chromium ${browser.version()} headless:`);
    const cpuText = ({cpu: time, layout, paint}) => `main thread CPU ${ms(time)} (layout and style ${ms(layout)}, paint ${ms(paint)})`;
    const afterText = (row, span) => `  after it: standings ${ms(row.after.standings)}, storage written in ` +
        `${ms(row.after.write)}; ${cpuText(span)}`;
    for (const [k, row] of rows.entries()) {
        const steps = ['engine', 'read round', 'show', 'store'];
        const rest = row.total - steps.reduce((sum, step) => sum + (row[step] ?? 0), 0);
        console.log(`  round ${k + 2}: click to shown ${ms(row.total)} = engine ${ms(row.engine)} + read back ` +
                    `${ms(row['read round'])} + show ${ms(row.show)} (rounds list ${ms(row['rounds list'])}, results ` +
                    `${ms(row.results)}) + claim ${ms(row.store)} + frames and rest ${ms(rest)}; vandrel-cli ` +
                    `${ms(cli[k])}; ${cpuText(cpu[2 * k])}`);
        console.log(afterText(row, cpu[2 * k + 1]));
    }
    console.log(`  median click to shown ${ms(median(rows.map((r) => r.total)))}, main thread CPU ` +
                `${ms(median(rows.map((r, k) => cpu[2 * k].cpu)))}; vandrel-cli ${ms(median(cli))}`);
    const last = cpu.length - 2;
    console.log(`  one result entered: click to shown ${ms(result.total)}, ${cpuText(cpu[last])}`);
    console.log(afterText(result, cpu[last + 1]));
    console.log(`  reading the ${ROUNDS} rounds alone in the engine: ${ms(reading)}`);
} finally {
    await browser.close();
}
