// A roster of 100,000 names pasted into Players is paired, as vandrel-cli pairs it. How
// long that takes is measured in bench/web/, not here.
import {expect, test} from '@playwright/test';

import {openPage, runCli} from './vandrel.mjs';

const COUNT = 100_000;
const SEED = 271828;

function roster() {
    const given = ['Anna', 'Björn', 'Ольга', '李', 'سارة', 'अमित', 'Ngozi', 'José'];
    const family = ['Berg', 'Ivanova', 'Wang', 'Haddad', 'Sharma', 'Okafor', 'García'];
    const lines = [];
    for (let i = 0; i < COUNT; ++i) {
        lines.push(`${given[i % given.length]} ${family[i % family.length]} ${i}${i % 3 === 0 ? '*' : ''}`);
    }
    return `${lines.join('\n')}\n`;
}

test('100,000 names pasted in are paired', async ({page, context}) => {
    test.setTimeout(120_000);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const names = roster();
    const cli = runCli(names, SEED);
    expect(cli.status, cli.stderr).toBe(0);

    const ui = await openPage(page);
    await page.evaluate((text) => navigator.clipboard.writeText(text), names);
    await ui.players.focus();
    await page.keyboard.press('ControlOrMeta+V');
    await expect.poll(() => ui.players.inputValue().then((value) => value.length)).toBe(names.length);
    await ui.seed.fill(String(SEED));
    await ui.generate.click();
    await expect(ui.seedUsed).toContainText(`Seed: ${SEED}.`);
    expect(await ui.pairings.inputValue()).toBe(cli.stdout);
});
