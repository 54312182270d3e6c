// Where the person is and what stops them, as the accessibility tree gives
// it: the steps in the browser's history (Back and Forward go through the
// form's page check), "Step n of 6", the document title, the list of every
// entry a page misses (links to each, each field marked and described once),
// a refused tab, the required state of lists and choices, and the narrow
// screen's header (steps and commands folded, the first field in view).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
  chooseTab, closeWizard, field, kAxe, kFixtures, kOrders, kRequired, next, openThroughPicker, openWizard,
  saveDownload, tab, typeOrder, useWizard,
} from './wizard.mjs';

useWizard();

const kPages = ['Address (1)', 'Device (2)', 'Global Specs (3)', 'Serialization (4)', 'Text (5)', 'Save (6)'];
const kPhone = { width: 360, height: 640 };

// The accessibility tree's node of the element a locator finds: its role,
// name, description and states (required, invalid) as Chromium gives them
// to a screen reader.
async function axNode(page, locator) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await locator.evaluate((element) => { element.dataset.axProbe = ''; });
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '[data-ax-probe]' });
    await locator.evaluate((element) => { delete element.dataset.axProbe; });
    const { nodes: [ax] } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    const properties = Object.fromEntries((ax.properties ?? []).map((p) => [p.name, p.value]));
    return {
      role: ax.role?.value,
      name: ax.name?.value ?? '',
      description: ax.description?.value ?? '',
      required: properties.required?.value === true,
      invalid: properties.invalid?.value ?? 'false',
      errormessage: properties.errormessage,
    };
  } finally {
    await cdp.detach();
  }
}

const selectedTab = (page) => page.getByRole('tab', { selected: true }).textContent();
const focusedId = (page) => page.evaluate(() => document.activeElement?.id);
const summaryOf = (page) => page.getByRole('group', { name: kRequired });
const linksOf = (page) => summaryOf(page).getByRole('link').allTextContents();
async function fillAddressAndDevice(page) {
  for (const [label, text] of [['Company Name:', 'Acme'], ['Contact:', 'Jo'], ['Street Address:', '1 Main'],
    ['City:', 'Town'], ['ZIP:', '1'], ['Country:', 'Land']]) await field(page, label).pressSequentially(text);
  const phone = page.getByRole('group', { name: 'Phone:' });
  await phone.getByLabel('Area Code:').pressSequentially('1');
  await phone.getByLabel('Number:').pressSequentially('2');
  await next(page);
  await field(page, 'Select Kelmark Device:').selectOption({ index: 1 });
}

// The accessible name of the page the focus is in.
async function panelOfFocus(page) {
  const id = await page.evaluate(() => document.activeElement.closest('[role="tabpanel"]')?.id);
  return id ? (await axNode(page, page.locator(`#${id}`))).name : null;
}

async function shownPage(page, name) {
  await page.waitForFunction((caption) => document.querySelector('[role="tab"][aria-selected="true"]')
    ?.textContent === caption, name);
}

describe('where am I', () => {
  test('the step, the finished pages and the title follow the order', async () => {
    const order = kOrders[0];
    const page = await openWizard({ stamp: order.stamp });
    assert.equal(await page.title(), 'Address (1) – IDNR.0 – Kelmark Project Setup');
    assert.equal(await page.locator('#StepLine').textContent(), 'Step 1 of 6: Address');
    await field(page, 'Company Name:').pressSequentially('Acme');
    assert.equal(await page.title(), 'Address (1) – IDNR.0 (changed) – Kelmark Project Setup');
    // No page is finished while each misses an entry.
    for (const name of kPages) assert.equal((await axNode(page, tab(page, name))).description, '', name);

    await field(page, 'Company Name:').fill('');
    await typeOrder(page, order);
    assert.equal(await page.locator('#StepLine').textContent(), 'Step 6 of 6: Save');
    assert.equal(await page.title(), 'Save (6) – IDNR.0 (changed) – Kelmark Project Setup');
    // Finished: every page the form lets be left; the tab keeps its name.
    for (const name of kPages.slice(0, 5)) {
      assert.deepEqual(await axNode(page, tab(page, name)).then(({ role, name: n, description }) => [role, n, description]),
        ['tab', name, 'finished']);
    }
    assert.equal((await axNode(page, tab(page, 'Save (6)'))).description, '');
    await saveDownload(page);
    assert.equal(await page.title(), 'Save (6) – IDNR.0 – Kelmark Project Setup');
    await closeWizard(page);

    // An opened file's name, until it is changed.
    const opened = await openWizard();
    await openThroughPicker(opened, join(kFixtures, 'raw_64k.0'));
    await tab(opened, 'Serialization (4)').click();
    assert.equal(await opened.title(), 'Serialization (4) – raw_64k.0 – Kelmark Project Setup');
    assert.equal(await opened.locator('#StepLine').textContent(), 'Step 4 of 6: Serialization');
    await closeWizard(opened);
  });

  // What the live region says once it is filled.
  const announced = async (page) => {
    await page.waitForFunction(() => document.getElementById('Announcer').textContent !== '');
    return (await page.locator('#Announcer').textContent()).trim();
  };

  test('Back and Forward of the browser move between steps, and stay on a page that cannot be left', async () => {
    const page = await openWizard();
    await typeOrder(page, kOrders[0]);
    // The Save page is named by its own opening, not by the summary it holds for print.
    assert.match(await announced(page), /^Save \(6\)\. Congratulations! You are now ready/);
    assert.match(page.url(), /#step-6$/);
    await page.goBack();
    await shownPage(page, 'Text (5)');
    assert.match(page.url(), /#step-5$/);
    for (let i = 0; i < 3; i += 1) await page.goBack();
    await shownPage(page, 'Device (2)');
    assert.equal(await page.locator('#StepLine').textContent(), 'Step 2 of 6: Device');
    await page.goForward();
    await shownPage(page, 'Global Specs (3)');
    // The keyboard is on the page's first input, inside the page named by
    // its tab; the page's name and heading are said once.
    assert.equal(await panelOfFocus(page), 'Global Specs (3)');
    assert.equal(await announced(page), 'Global Specs (3): Kelmark File, Global Specification');

    await page.goBack();
    await page.goBack();
    await shownPage(page, 'Address (1)');
    await field(page, 'Company Name:').fill('');
    await page.goForward();
    await summaryOf(page).waitFor();
    assert.equal(await selectedTab(page), 'Address (1)');
    assert.deepEqual(await linksOf(page), ['Company name']);
    assert.equal(await focusedId(page), 'ErrorSummary');
    await page.waitForURL(/#step-1$/);
    // The later steps are still there once the page can be left.
    await field(page, 'Company Name:').pressSequentially('Acme');
    assert.equal(await summaryOf(page).isVisible(), false);
    await page.goForward();
    await shownPage(page, 'Device (2)');
    await page.goForward();
    await shownPage(page, 'Global Specs (3)');
    // The page's own Back is a step of its own in the history.
    await page.getByRole('button', { name: 'Back' }).click();
    assert.equal(await panelOfFocus(page), 'Device (2)');
    assert.match(await announced(page), /^Device \(2\): Kelmark File, Device Selection\. Several Kelmark devices/);
    await page.goBack();
    await shownPage(page, 'Global Specs (3)');
    await closeWizard(page);
  });
});

describe('what a page misses', () => {
  test('an empty address page lists every missing field; each link leads to its field', async () => {
    const page = await openWizard();
    await next(page);
    const summary = summaryOf(page);
    await summary.waitFor();
    assert.equal(await page.getByRole('alertdialog').count(), 0); // no message box
    assert.equal(await focusedId(page), 'ErrorSummary');
    assert.equal(await summary.getByRole('heading', { level: 2 }).textContent(), kRequired);
    // The page's fields without "*" (optional), in the page's order.
    const phone = page.getByRole('group', { name: 'Phone:' });
    const links = [
      ['Company name', field(page, 'Company Name:')], ['Contact', field(page, 'Contact:')],
      ['Street address', field(page, 'Street Address:')], ['City', field(page, 'City:')],
      ['ZIP', field(page, 'ZIP:')], ['Country', field(page, 'Country:')],
      ['Phone area code', phone.getByLabel('Area Code:')], ['Phone number', phone.getByLabel('Number:')],
    ];
    assert.deepEqual(await linksOf(page), links.map(([name]) => name));
    for (const [name, input] of links) {
      await summary.getByRole('link', { name, exact: true }).click();
      assert.ok(await input.evaluate((element) => element === document.activeElement), name);
      assert.equal(await selectedTab(page), 'Address (1)', name);
      // Marked, and described once: one description, no error message
      // that says it again.
      const ax = await axNode(page, input);
      assert.deepEqual([ax.invalid, ax.description, ax.errormessage, ax.required],
        ['true', 'Required: please fill this in.', undefined, true], name);
    }
    for (const optional of [field(page, '* Mail Stop:'), field(page, '* State:')]) {
      const ax = await axNode(page, optional);
      assert.deepEqual([ax.invalid, ax.required], ['false', false]);
    }

    // A field filled loses its mark and leaves the list; the list goes
    // with the last.
    await field(page, 'Contact:').pressSequentially('Jo');
    assert.equal((await axNode(page, field(page, 'Contact:'))).invalid, 'false');
    assert.equal((await axNode(page, field(page, 'Contact:'))).description, '');
    assert.deepEqual(await linksOf(page), links.map(([name]) => name).filter((name) => name !== 'Contact'));
    for (const [name, input] of links) if (name !== 'Contact') await input.pressSequentially('1');
    assert.equal(await summary.isVisible(), false);
    assert.equal(await page.locator('[aria-invalid="true"]').count(), 0);
    await next(page);
    assert.equal(await selectedTab(page), 'Device (2)');
    await closeWizard(page);
  });

  test('a refused tab, by click or key, leads to the list as Next does', async () => {
    const page = await openWizard();
    await tab(page, 'Serialization (4)').click();
    await summaryOf(page).waitFor();
    assert.equal(await selectedTab(page), 'Address (1)');
    assert.equal(await focusedId(page), 'ErrorSummary');
    assert.equal((await linksOf(page)).length, 8);
    await field(page, 'Company Name:').pressSequentially('A');
    await tab(page, 'Address (1)').focus();
    for (const key of ['End', 'ArrowRight']) {
      await tab(page, 'Address (1)').focus();
      await page.keyboard.press(key);
      assert.equal(await focusedId(page), 'ErrorSummary', key);
      assert.equal((await linksOf(page)).length, 7, key);
      assert.equal(await selectedTab(page), 'Address (1)', key);
    }
    await closeWizard(page);
  });

  test('lists and choices carry their required state, and are not invalid before a refusal', async () => {
    const page = await openWizard();
    await typeOrder(page, kOrders[0]);
    await page.goBack(); // Text
    await shownPage(page, 'Text (5)');
    // The accessibility tree gives a group its required state; a list and
    // a radio button carry the browser's own (Chromium's inspector leaves
    // it out of their nodes, the platform's interface has it).
    const required = (locator) => locator.evaluate((element) => element.required);
    const choices = (name) => page.getByRole('radiogroup', { name });
    const cases = [
      ['Device (2)', field(page, 'Select Kelmark Device:'), required],
      ['Global Specs (3)', choices('1024-bit And Above Devices'), async (group) => (await axNode(page, group)).required],
      ['Global Specs (3)', choices('1024-bit And Above Devices').getByRole('radio').first(), required],
      ['Serialization (4)', field(page, 'Counting Style:'), required],
      ['Text (5)', choices('The Choices Are:'), async (group) => (await axNode(page, group)).required],
      ['Text (5)', choices('The Choices Are:').getByRole('radio').last(), required],
    ];
    for (const [where, control, isRequired] of cases) {
      await tab(page, where).click();
      await control.waitFor();
      assert.equal(await isRequired(control), true, where);
      // Required but not yet refused: not called invalid.
      assert.equal((await axNode(page, control)).invalid, 'false', where);
    }
    await closeWizard(page);
  });

  test('the file size page names the size, then the file name it asks for', async () => {
    const page = await openWizard();
    await fillAddressAndDevice(page);
    await next(page);
    await next(page);
    assert.deepEqual(await linksOf(page), ['File size']);
    // The group and its buttons are marked; the buttons (where the focus
    // lands) describe the error, the group keeps its caption.
    const sizes = page.getByRole('radiogroup', { name: '1024-bit And Above Devices' });
    const group = await axNode(page, sizes);
    assert.deepEqual([group.invalid, group.description], ['true', 'Select Total File Size:']);
    for (const radio of await sizes.getByRole('radio').all()) {
      const ax = await axNode(page, radio);
      assert.deepEqual([ax.invalid, ax.description], ['true', 'Required: please choose one.'], ax.name);
    }
    await summaryOf(page).getByRole('link', { name: 'File size' }).click();
    assert.equal(await page.evaluate(() => document.activeElement.name), 'FileSize1024RadioGroup');
    await sizes.getByRole('radio', { name: 'Up to 24 bytes' }).check();
    // A size with a file name: now the name is asked for.
    assert.deepEqual(await linksOf(page), ['Kelmark File Name']);
    assert.equal((await axNode(page, sizes)).invalid, 'false');
    for (const name of ['Default Name of IDNR.0', 'Specify desired name']) {
      const ax = await axNode(page, page.getByRole('radio', { name }));
      assert.deepEqual([ax.invalid, ax.description], ['true', 'Required: please choose one.'], name);
    }
    await summaryOf(page).getByRole('link', { name: 'Kelmark File Name' }).click();
    assert.equal(await focusedId(page), 'RadioButtonIDNR');
    await page.keyboard.press('Space');
    assert.equal(await summaryOf(page).isVisible(), false);
    const ax = await axNode(page, page.getByRole('radio', { name: 'Default Name of IDNR.0' }));
    assert.deepEqual([ax.invalid, ax.description], ['false', '']);
    await closeWizard(page);
  });
});

describe('a phone\'s screen', () => {
  test('axe-core finds nothing with the list of what is missing, the steps or the menu open', async () => {
    for (const [size, viewport] of [['wide', { width: 1280, height: 800 }], ['narrow', kPhone]]) {
      const page = await openWizard({ viewport });
      await page.evaluate(kAxe);
      const check = async (where) => {
        const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        assert.deepEqual(result.violations.map((v) => `${size}, ${where}: ${v.id} (${v.nodes.map((n) => n.target).join(' ')})`), []);
      };
      await next(page);
      await summaryOf(page).waitFor();
      await check('missing fields');
      await page.emulateMedia({ colorScheme: 'dark' });
      await check('missing fields, dark');
      if (size === 'narrow') {
        await page.getByRole('button', { name: 'Step 1 of 6: Address' }).click();
        await check('steps open');
        await page.keyboard.press('Escape');
        await page.getByRole('button', { name: 'Menu' }).click();
        await check('menu open');
      }
      await closeWizard(page);
    }
  });


  test('the first field of every page is in the top third; the steps fold into one line', async () => {
    const page = await openWizard({ viewport: kPhone });
    await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
    assert.equal(await page.getByRole('tablist').count(), 0); // folded
    const steps = page.getByRole('button', { name: 'Step 1 of 6: Address' });
    assert.equal(await steps.getAttribute('aria-expanded'), 'false');
    for (const [index, name] of kPages.entries()) {
      await chooseTab(page, name);
      await page.getByRole('button', { name: new RegExp(`^Step ${index + 1} of 6: `) }).waitFor();
      assert.equal(await page.getByRole('tablist').count(), 0, name);
      // Where the keyboard starts: the page's first input (the Save
      // page's first button), its top in the upper third of the screen.
      const panel = await page.locator(`#Tab${index}`).getAttribute('aria-controls');
      assert.equal(await page.evaluate(() => document.activeElement.closest('[role="tabpanel"]')?.id), panel, name);
      // The Save page has no field: its text starts there.
      // (A group of choices from its frame: the keyboard may start at its
      // chosen button.)
      const first = name === 'Save (6)' ? page.locator(`#${panel}`) : page.locator(':focus');
      const top = await first.evaluate((element) => (element.closest('[role="radiogroup"]') ?? element)
        .getBoundingClientRect().top + window.scrollY);
      assert.ok(top < kPhone.height / 3, `${name}: first input at ${top}`);
    }
    await closeWizard(page);
  });

  test('the steps and the menu work by keyboard; Escape gives the focus back to their button', async () => {
    const page = await openWizard({ viewport: kPhone });
    const menu = page.getByRole('button', { name: 'Menu' });
    await menu.focus();
    await page.keyboard.press('Enter');
    assert.equal(await menu.getAttribute('aria-expanded'), 'true');
    const commands = page.getByRole('navigation', { name: 'Project' }).getByRole('button');
    assert.deepEqual(await commands.allTextContents(), ['Open Project…', 'Save', 'Send by E-mail…', 'Settings…']);
    assert.equal(await focusedId(page), 'MenuItemFileOpen');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'MenuItemFileSave');
    await page.keyboard.press('Escape');
    assert.equal(await menu.getAttribute('aria-expanded'), 'false');
    assert.equal(await commands.count(), 0);
    assert.equal(await focusedId(page), 'CommandsButton');
    // A command chosen closes the menu; its dialog opens.
    await page.keyboard.press('Enter');
    for (let i = 0; i < 3; i += 1) await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'MenuItemSettings');
    await page.keyboard.press('Enter');
    await page.getByRole('dialog', { name: 'Device Selection Password' }).waitFor();
    assert.equal(await menu.getAttribute('aria-expanded'), 'false');
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'hidden' });

    // The steps: opened at the page shown; a refused step leads to the
    // list of what is missing and folds the steps.
    const steps = page.getByRole('button', { name: 'Step 1 of 6: Address' });
    await steps.focus();
    await page.keyboard.press('Enter');
    assert.equal(await steps.getAttribute('aria-expanded'), 'true');
    assert.equal(await focusedId(page), 'Tab0');
    await page.keyboard.press('Escape');
    assert.equal(await focusedId(page), 'StepsButton');
    assert.equal(await page.getByRole('tablist').count(), 0);
    await page.keyboard.press('Enter');
    assert.equal(await page.getByRole('tablist').getAttribute('aria-orientation'), 'vertical');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedId(page), 'ErrorSummary');
    assert.equal(await steps.getAttribute('aria-expanded'), 'false');
    await closeWizard(page);

    // Wide screens keep the tabs and the four buttons.
    const wide = await openWizard({ viewport: { width: 1280, height: 800 } });
    assert.equal(await wide.getByRole('tab').count(), 6);
    assert.equal(await wide.getByRole('navigation', { name: 'Project' }).getByRole('button').count(), 4);
    assert.equal(await wide.getByRole('button', { name: 'Menu' }).count(), 0);
    assert.equal(await wide.getByRole('button', { name: /^Step \d/ }).count(), 0);
    await closeWizard(wide);
  });
});
