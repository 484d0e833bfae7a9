// A roster of 100,000 names pasted into Players is paired, as vandrel-cli pairs it; the
// Pairings box shows the first lines of the 50,000 until asked for all. How long that takes
// is measured in bench/web/, not here.
import {expect, test} from '@playwright/test';

import {generatedRoster, openPage, pasteRoster, runCli} from './vandrel.mjs';

const COUNT = 100_000;
const SEED = 271828;

test('100,000 names pasted in are paired', async ({page, context}) => {
    // Pasting and laying out 1.4 MB of text takes seconds on a busy machine.
    test.setTimeout(180_000);
    const slow = {timeout: 60_000};
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const names = `${generatedRoster(COUNT)}\n`;
    const cli = runCli(names, SEED);
    expect(cli.status, cli.stderr).toBe(0);

    const ui = await openPage(page);
    await pasteRoster(page, ui, names, slow.timeout);
    await ui.seed.fill(String(SEED));
    await ui.generate.click();
    await expect(ui.seedUsed).toContainText(`Round 1, seed ${SEED}.`, slow);
    // The box shows the first lines at once, and all of them when asked.
    const lines = cli.stdout.split('\n');
    expect(await ui.pairings.inputValue()).toBe(`${lines.slice(0, 1000).join('\n')}\n`);
    await expect(page.getByText('The box shows the first 1,000 lines of 50,000')).toBeVisible();
    await page.getByRole('button', {name: 'Show all pairings'}).click();
    await expect.poll(() => ui.pairings.inputValue(), slow).toBe(cli.stdout);
    await expect(page.getByText('The box shows the first')).toBeHidden();
});
