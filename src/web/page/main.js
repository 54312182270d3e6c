// The page: a view of the order form that the WebAssembly module holds. It
// draws the controls the form names, hands every act of a person to the
// form, and shows the form's messages. No rule of the order is decided here.
import createKelmarkCore from './kelmark-core.js';
import { loadSettings } from './settings.js';
import { MessageBox } from './messages.js';
import { drawMemoryMap } from './memory-map.js';
import { dialogClosed, leaveFocus, moveFocus } from './focus.js';
import { ErrorSummary } from './error-summary.js';
import { WhereAmI } from './where-am-i.js';
import { drawOrderSummary, summaryRefusal } from './order-summary.js';
import { SendToMaker, newOrderKey } from './send-order.js';
import { ControlKinds as Kind, MessageKinds } from './form-contract.js';

const $ = (id) => document.getElementById(id);
// The pause between emptying a live region and filling it again (with
// kCatchUpMs in focus.js, the page's only waits on another program's timing).
const kAnnounceDelayMs = 50;
// Orca passes over a live region's new text when it equals the last it was
// given, so that a notice or an alert given twice in a row would be said
// once. Every other time the text ends in a no-break space, which no one
// hears or sees.
let saidAgain = false;
function sayAgain(text) {
  saidAgain = !saidAgain;
  return saidAgain ? `${text}\u00a0` : text;
}

// The on-screen keyboard a field's keys call for (form.keys).
const kInputModes = { digits: 'numeric', phone: 'tel', 'hex-digits': 'text', text: 'text' };

// The browser's local time, as the file's date stamp holds it.
function stampNow() {
  const now = new Date();
  return {
    year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate(),
    hour: now.getHours(), minute: now.getMinutes(), second: now.getSeconds(),
  };
}

class PageView {
  constructor(core, form, settings) {
    this.core = core;
    $('EditNum').setAttribute('aria-valuemin', String(core.fewestSerialBytes));
    $('EditNum').setAttribute('aria-valuemax', String(core.mostSerialBytes));
    this.form = form;
    this.settings = settings;
    // A dialog's opening ends the last notice's turn: a screen reader reads
    // the page's live region again when the page comes back from a dialog.
    this.messages = new MessageBox($('MessageBox'), $('MessageTitle'), $('MessageText'), () => this.quiet());
    this.controls = new Map(form.controls().map((control) => [control.name, control]));
    this.tabs = [...document.querySelectorAll('[role="tab"]')];
    this.panels = this.tabs.map((tab) => $(tab.getAttribute('aria-controls')));
    this.drawn = new Map(); // item lists drawn, to rebuild lists only when they change
    this.errors = new ErrorSummary(form, this.controls);
    this.where = new WhereAmI(this);
    // The file last downloaded by Save: { bytes, name, checkCode, key }, and
    // the maker's receipt once it is sent (see send-order.js).
    this.saved = null;
    this.sendToMaker = new SendToMaker(this);
  }

  start() {
    for (const name of this.controls.keys()) {
      this.draw(name);
      this.bind(name);
    }
    this.bindWindow();
    this.where.start();
    this.pageHeard = this.form.pageShown();
    // The first page was shown from the HTML, its controls inert until the
    // form is there to take what a person does.
    $('Loading').hidden = true;
    for (const id of ['TabBook', 'Commands', 'StepsButton', 'CommandsButton']) $(id).inert = false;
    this.focusFirstInput();
    this.handle(() => this.sendToMaker.start());
  }

  state(name) {
    return this.form.state(name);
  }

  // ---- Drawing a control from its state ----

  draw(name) {
    const control = this.controls.get(name);
    const state = this.state(name);
    const element = $(name);
    switch (control.kind) {
      case Kind.notebook: this.drawNotebook(state); return;
      case Kind.edit: case Kind.memo: case Kind.secret: case Kind.count: this.drawEdit(element, control, state); return;
      case Kind.list: this.drawList(element, control, state); return;
      case Kind.radioGroup: this.drawRadioGroup(element, name, control, state); return;
      case Kind.radio: case Kind.check:
        element.checked = state.checked;
        element.disabled = !state.enabled;
        return;
      case Kind.label: element.style.visibility = state.shown ? 'visible' : 'hidden'; return;
      case Kind.dialog: this.drawDialog(element, state); return;
      default:
    }
  }

  drawNotebook(state) {
    // A notice is news only on the page it was given on.
    if (this.noticePage !== undefined && this.noticePage !== state.selected) this.showNotice('');
    this.tabs.forEach((tab, index) => {
      const shown = index === state.selected;
      if (state.items[index]) tab.textContent = state.items[index];
      tab.setAttribute('aria-selected', String(shown));
      tab.tabIndex = shown ? 0 : -1;
      this.panels[index].hidden = !shown;
    });
    $('SpeedButtonBack').disabled = state.selected <= 0;
    $('SpeedButtonNext').disabled = state.selected >= this.tabs.length - 1;
  }

  drawEdit(element, control, state) {
    if (element.value !== state.text) element.value = state.text;
    if (state.limit < this.core.noLimit) element.maxLength = Math.max(state.limit, 0);
    else element.removeAttribute('maxlength');
    element.disabled = !state.enabled;
    // The count is stepped, never typed into (bindCount refuses typing), but
    // it is no read-only field: a screen reader would call it unavailable.
    element.readOnly = state.readOnly && control.kind !== Kind.count;
    element.classList.toggle('closed', state.colour === 'parent');
    if (control.kind === Kind.edit || control.kind === Kind.memo) {
      const keys = this.form.keys(control.name);
      element.inputMode = kInputModes[keys];
      if (keys === 'hex-digits') element.autocapitalize = 'characters';
      else element.removeAttribute('autocapitalize');
    }
    this.wrapperOf(element).hidden = !state.shown;
    if (control.required) element.setAttribute('aria-required', 'true');
    if (control.kind === Kind.count) {
      element.setAttribute('aria-valuenow', state.text);
      element.setAttribute('aria-valuetext', `${state.text} bytes`);
      $('SpinButtonPg4Up').disabled = !state.enabled;
      $('SpinButtonPg4Down').disabled = !state.enabled;
    }
  }

  drawList(element, control, state) {
    const items = state.items.join('\n');
    if (this.drawn.get(element.id) !== items) {
      // Chromium tells a screen reader nothing of a list's first choice
      // when nothing was chosen before (no selection to change from), and
      // then reads the list as empty. So "nothing chosen" is an item of its
      // own: empty, never shown in the list, never chosen again.
      const nothing = new Option('', '');
      nothing.disabled = true;
      nothing.hidden = true;
      nothing.className = 'nothing-chosen';
      element.replaceChildren(nothing, ...state.items.map((text) => new Option(text)));
      this.drawn.set(element.id, items);
    }
    element.selectedIndex = state.selected + 1;
    element.disabled = !state.enabled;
    this.wrapperOf(element).hidden = !state.shown;
    if (control.required) element.setAttribute('aria-required', 'true');
  }

  drawRadioGroup(fieldset, name, control, state) {
    const items = state.items.join('\n');
    if (this.drawn.get(name) !== items) {
      const legend = fieldset.querySelector('legend');
      const choices = state.items.map((text, index) => {
        const row = document.createElement('div');
        row.className = 'choice';
        const radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = name;
        radio.id = `${name}-${index}`;
        radio.value = String(index);
        radio.required = control.required;
        radio.setAttribute('aria-invalid', 'false'); // until the page is refused for it
        const label = document.createElement('label');
        label.htmlFor = radio.id;
        label.textContent = text;
        row.append(radio, label);
        return row;
      });
      fieldset.replaceChildren(legend, ...choices);
      this.drawn.set(name, items);
    }
    fieldset.querySelectorAll('input').forEach((radio, index) => {
      radio.checked = index === state.selected;
    });
    fieldset.disabled = !state.enabled;
    fieldset.hidden = !state.shown;
    if (control.required) fieldset.setAttribute('aria-required', 'true');
  }

  drawDialog(dialog, state) {
    if (state.shown && !dialog.open) {
      this.quiet();
      this.showPasswordProblem('');
      this.dialogOpener = leaveFocus();
      dialog.showModal();
      moveFocus($('Password'));
    } else if (!state.shown && dialog.open) {
      dialog.close();
      dialogClosed();
      this.showPasswordProblem('');
      // Heard (see moveFocus); a message of the same act opens over it, and
      // the focus the act asks for comes after it.
      moveFocus(this.dialogOpener);
    }
  }

  // What stops a code is said in the dialog, the code selected to be typed
  // over: the keyboard stays in the field (a message box on top of the
  // dialog would leave a screen reader reading the page, not typing).
  showPasswordProblem(text) {
    const problem = $('PasswordProblem');
    const password = $('Password');
    problem.textContent = '';
    if (!text) {
      password.removeAttribute('aria-invalid');
      return;
    }
    // Said by the alert alone: as the field's description too, a screen
    // reader would say it twice.
    password.setAttribute('aria-invalid', 'true');
    password.focus();
    password.select();
    // Filled a moment after it was emptied, so that the same text twice is
    // said twice.
    setTimeout(() => { problem.textContent = sayAgain(text); }, kAnnounceDelayMs);
  }

  wrapperOf(element) {
    return element.closest('.field') ?? element;
  }

  // ---- What a person does goes to the form ----

  bind(name) {
    const control = this.controls.get(name);
    const element = $(name);
    switch (control.kind) {
      case Kind.edit: case Kind.memo: case Kind.secret: this.bindText(element, name); return;
      case Kind.count: this.bindCount(element); return;
      case Kind.list:
        element.addEventListener('change', () => this.act(this.form.chooseItem(name, element.selectedIndex - 1)));
        return;
      case Kind.radioGroup:
        element.addEventListener('change', (event) => {
          this.act(this.form.chooseItem(name, Number(event.target.value)));
        });
        element.addEventListener('focusin', (event) => {
          if (!element.contains(event.relatedTarget)) this.act(this.form.focusEntered(name));
        });
        return;
      case Kind.radio: case Kind.check:
        element.addEventListener('change', () => {
          this.act(this.form.check(name, element.checked));
          this.draw(name);
        });
        return;
      default:
    }
  }

  // Typing, pasting and dropping: the form says what goes in. Deleting,
  // cutting, undo and redo: the browser edits, and the form takes the new
  // text or refuses it.
  bindText(element, name) {
    element.addEventListener('beforeinput', (event) => {
      if (!event.inputType.startsWith('insert') || event.isComposing) return;
      const lineBreak = event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph';
      if (lineBreak && element.tagName === 'INPUT') return; // Enter submits, as in any form
      event.preventDefault();
      const offered = lineBreak ? '\n' : event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
      const outcome = this.form.typeText(name, element.selectionStart, element.selectionEnd, offered);
      this.draw(name);
      if (outcome.caret >= 0) element.setSelectionRange(outcome.caret, outcome.caret);
      this.act(outcome);
    });
    element.addEventListener('input', () => {
      if (element.value === this.state(name).text) return;
      const caret = element.selectionStart;
      const outcome = this.form.editText(name, element.value);
      if (!outcome.accepted) {
        this.draw(name);
        element.setSelectionRange(caret, caret);
      }
      this.act(outcome);
    });
  }

  // The arrow keys step the count by one, as the desktop's do; nothing is
  // typed into it. The buttons keep the keyboard on the count, so that its
  // new value is heard as it changes.
  bindCount(element) {
    const step = async (by) => {
      element.focus();
      const outcome = await this.act(this.form.stepCount(by));
      // A screen reader says nothing of a spin button's new value by itself;
      // at either end the form's notice names the count instead.
      if (outcome.accepted && !outcome.announcements.length) this.announce(`${this.state('EditNum').text} bytes`);
    };
    element.addEventListener('beforeinput', (event) => event.preventDefault());
    element.addEventListener('keydown', (event) => {
      const steps = { ArrowUp: 1, ArrowDown: -1 };
      if (event.key in steps) {
        event.preventDefault();
        step(steps[event.key]);
      }
    });
    for (const [id, by] of [['SpinButtonPg4Up', 1], ['SpinButtonPg4Down', -1]]) {
      $(id).addEventListener('mousedown', (event) => event.preventDefault());
      $(id).addEventListener('click', () => step(by));
    }
  }

  bindWindow() {
    const requestPage = (index) => this.act(this.form.requestPage(index));
    this.tabs.forEach((tab, index) => tab.addEventListener('click', () => {
      requestPage(index).then((outcome) => this.where.tabChosen(outcome));
    }));
    document.querySelector('[role="tablist"]').addEventListener('keydown', (event) => {
      const shown = this.form.pageShown();
      const target = { ArrowLeft: shown - 1, ArrowRight: shown + 1, Home: 0, End: this.tabs.length - 1 }[event.key];
      if (target === undefined || target < 0 || target >= this.tabs.length) return;
      event.preventDefault();
      requestPage(target).then((outcome) => outcome.accepted && this.tabs[this.form.pageShown()].focus());
    });
    // Back and Next lead to the first input of the page they open.
    const step = (by) => requestPage(this.form.pageShown() + by).then((outcome) => {
      if (outcome.accepted && !outcome.focus) this.focusFirstInput();
    });
    $('SpeedButtonBack').addEventListener('click', () => step(-1));
    $('SpeedButtonNext').addEventListener('click', () => step(1));

    $('MenuItemSettings').addEventListener('click', () => this.act(this.form.openAccessCodeDialog()));
    $('PasswordForm').addEventListener('submit', (event) => {
      event.preventDefault();
      this.act(this.form.confirmAccessCode());
    });
    $('CancelBtn').addEventListener('click', () => this.act(this.form.cancelAccessCode()));
    $('PasswordDlg').addEventListener('cancel', (event) => {
      event.preventDefault();
      this.act(this.form.cancelAccessCode());
    });

    $('MenuItemFileSave').addEventListener('click', () => this.handle(() => this.save()));
    $('ButtonSave').addEventListener('click', () => this.handle(() => this.save()));
    $('MenuItemFileSendEmail').addEventListener('click', () => this.handle(() => this.sendByEmail()));
    $('ButtonSendEmail').addEventListener('click', () => this.handle(() => this.sendByEmail()));
    $('ButtonPrintSummary').addEventListener('click', () => this.handle(() => this.printSummary()));
    // Printing the Save page, from the button or the browser, prints the
    // summary of the order as it is at that moment.
    window.addEventListener('beforeprint', () => {
      if (this.onSavePage()) this.drawSummary();
    });
    $('MenuItemFileOpen').addEventListener('click', () => this.handle(() => this.chooseFile()));
    $('OpenFile').addEventListener('change', () => {
      const [file] = $('OpenFile').files;
      $('OpenFile').value = '';
      if (file) this.handle(() => this.openFile(file));
    });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer?.types.includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const file = event.dataTransfer?.files[0];
      if (!file) return;
      event.preventDefault();
      this.handle(async () => (await this.setOrderAside()) && this.openFile(file));
    });
    window.addEventListener('beforeunload', (event) => {
      if (this.form.modified()) event.preventDefault();
    });
  }

  // ---- After each act ----

  // Redraws what changed, then shows the messages in turn, says what a
  // screen reader should hear and moves the focus where the form says.
  // Never rejects: a fault of the page on the way is shown (see fault).
  async act(outcome) {
    try {
      return await this.show(outcome);
    } catch (error) {
      this.fault(error);
      return outcome;
    }
  }

  async show(outcome) {
    for (const name of outcome.changed) this.draw(name);
    // A page that cannot be left lists what it misses, in place of a message.
    const missing = !outcome.accepted && outcome.focus && outcome.messages.length ? outcome.messages[0] : null;
    if (missing) this.errors.show(missing.text);
    else this.errors.refresh();
    this.where.update();
    if (this.onSavePage()) this.drawSavePage();
    // A page change names the page, its heading and its opening words: the
    // keyboard lands on the page's first input, and a screen reader names
    // that input alone (a tab panel is no group it tells of).
    const news = [];
    const shown = this.form.pageShown();
    if (this.pageHeard !== undefined && this.pageHeard !== shown) news.push(this.pageIntroduction(shown));
    this.pageHeard = shown;
    if (outcome.announcements.length) {
      const notice = outcome.announcements.join(' ');
      this.showNotice(notice);
      news.push(notice);
    }
    if (news.length) this.announce(news.join(' '));
    for (const message of outcome.messages) {
      if (message === missing) continue;
      if ($('PasswordDlg').open) this.showPasswordProblem(message.text);
      else await this.messages.show(message.text, message.kind);
    }
    if (outcome.focus && !missing) this.focusControl(outcome.focus);
    return outcome;
  }

  // What an event starts runs to its end; a fault of the page on the way
  // is shown, never lost with a promise that no one waits for.
  handle(work) {
    (async () => work())().catch((error) => this.fault(error));
  }

  fault(error) {
    console.error(error);
    this.messages.show(`The page could not finish this step (${error?.message ?? error}). `
      + 'Your order is kept as it was.', MessageKinds.error);
  }

  // "Device (2): Kelmark File, Device Selection. Several Kelmark devices…"
  pageIntroduction(page) {
    const panel = this.panels[page];
    const words = (element) => element?.textContent.replace(/\s+/g, ' ').trim();
    // The page's own heading and opening, not those of what it holds (the
    // Save page holds the printed summary, with a heading of its own).
    const heading = words(panel.querySelector(':scope > h2'));
    const opening = words(panel.querySelector(':scope > .lead, :scope > p.panel'));
    const caption = this.tabs[page].textContent;
    return [heading ? `${caption}: ${heading}` : caption, opening].filter(Boolean).join('. ');
  }

  // What the form said of the last act, on the page in view.
  showNotice(text) {
    const notice = $('PageNotice');
    notice.textContent = text;
    notice.hidden = !text;
    this.noticePage = text ? this.form.pageShown() : undefined;
  }

  // The live region is emptied first and filled a moment later: screen
  // readers tell a change of its text, so the same notice twice is told
  // twice (see sayAgain).
  announce(text) {
    this.quiet();
    this.announcing = setTimeout(() => { $('Announcer').textContent = sayAgain(text); }, kAnnounceDelayMs);
  }

  // Empties the live region, and drops a notice not yet given.
  quiet() {
    clearTimeout(this.announcing);
    $('Announcer').textContent = '';
  }

  focusControl(name) {
    const element = $(name);
    const target = element.tagName === 'FIELDSET'
      ? element.querySelector('input:checked') ?? element.querySelector('input')
      : element;
    moveFocus(target);
  }

  // The keyboard starts where the form says (a group of choices at its
  // chosen item, or its first); on a page without an input, at its first
  // button.
  focusFirstInput() {
    const page = this.form.pageShown();
    const name = this.form.firstInput(page);
    const element = name === null ? null : $(name);
    if (element?.matches('fieldset')) {
      moveFocus(element.querySelector('input:checked:not([disabled])')
        ?? element.querySelector('input:not([disabled])'));
    } else if (element) {
      moveFocus(element);
    } else {
      moveFocus(this.panels[page].querySelector('button:not([disabled])'));
    }
  }

  // ---- The Save page ----

  onSavePage() {
    return this.form.pageShown() === this.tabs.length - 1;
  }

  drawSavePage() {
    const map = this.form.memoryMap(stampNow());
    drawMemoryMap($('MemoryMapSave'), $('MemoryMapLegend'), map);
    $('MemoryMapText').textContent = map.description ?? '';
    $('LabelMapProblem').textContent = map.problem;
    $('LabelMapProblem').hidden = !map.problem;
    $('LabelCheckCode').textContent = map.checkCodeLine;
    $('LabelOrderAddress').textContent = this.settings.orderAddress
      ? `Orders go to ${this.settings.orderAddress}`
      : 'No order address is set: your mail program will ask where to send the order.';
    this.drawSaved();
    this.drawSummary();
  }

  // The file Save downloaded, while the order is still the one it holds.
  savedOrder() {
    if (this.saved && this.form.modified()) this.saved = null;
    return this.saved;
  }

  // What Save last did, until the order changes. The line is a polite live
  // region: it is changed only when its text does, so a redraw is not news.
  drawSaved() {
    const saved = this.savedOrder();
    const text = saved ? savedLine(saved) : '';
    if ($('LabelSaved').textContent !== text) $('LabelSaved').textContent = text;
    this.sendToMaker.drawReceipt();
  }

  // The summary the Save page prints: of the file saved while the order is
  // unchanged, else of the file Save would write now. The summary (or why
  // there is none).
  drawSummary() {
    const saved = this.savedOrder();
    const summary = saved ? this.core.fileSummary(saved.bytes, saved.name) : this.form.summary(stampNow());
    drawOrderSummary($('OrderSummary'), summary);
    return summary;
  }

  async printSummary() {
    const summary = this.drawSummary();
    if (summary.problem !== undefined) {
      await this.messages.show(summaryRefusal(summary.problem), MessageKinds.message);
      return;
    }
    window.print();
  }

  // ---- Save, Send by E-mail, Open ----

  // Builds the file and downloads it under the name the desktop proposes;
  // the file's name, or nothing when a message stopped Save.
  async save() {
    const result = this.form.save(stampNow());
    if (!result.bytes) {
      await this.act(result.outcome);
      return null;
    }
    this.download(result);
    this.where.fileName = result.name;
    const { checkCode } = this.core.fileSummary(result.bytes, result.name);
    this.saved = { bytes: result.bytes, name: result.name, checkCode, key: newOrderKey() };
    if (!this.onSavePage()) this.announce(savedLine(this.saved));
    await this.act(result.outcome);
    return result.name;
  }

  download(result) {
    const url = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = result.name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // An order saved and unchanged since is not downloaded again: the mail
  // names the file saved. A page cannot learn the name a download got, so
  // a new download's message says what the browser may have made of it.
  async sendByEmail() {
    const saved = this.savedOrder();
    const name = saved ? saved.name : await this.save();
    if (!name) return;
    const mail = this.form.mail(name);
    const query = `subject=${encodeURIComponent(mail.subject)}&body=${encodeURIComponent(mail.body)}`;
    const address = this.settings.orderAddress;
    const opens = `Your mail program now opens a message${address ? ` to ${address}` : ''}`;
    await this.messages.show(saved
      ? `${opens}: please attach ${name}, the order you saved in your downloads, to it before you`
        + ' send it (a web page cannot attach a file itself).'
      : `The order was saved as ${name} in your downloads.  ${opens}: please attach ${name} to it`
        + ' before you send it (a web page cannot attach a file itself).  If your downloads already'
        + ` held a file named ${name}, your browser may have added a number to the new file's name:`
        + ' attach the newest file of that name.', MessageKinds.information);
    const link = `mailto:${address}?${query}`;
    $('MailLink').href = link;
    $('MailAgain').hidden = false;
    window.location.href = link;
  }

  // A changed order is set aside only as the person says: saved first, or
  // dropped, or kept (no Open).
  async setOrderAside() {
    if (!this.form.modified()) return true;
    const answer = await this.messages.ask(this.core.saveChangesQuestion);
    if (answer === 'cancel') return false;
    if (answer === 'yes') return (await this.save()) !== null;
    return true;
  }

  async chooseFile() {
    if (await this.setOrderAside()) $('OpenFile').click();
  }

  // A file larger than any project file is refused before it is read.
  async openFile(file) {
    const main = $('WizardWindow');
    main.setAttribute('aria-busy', 'true');
    try {
      await this.readAndOpen(file);
    } finally {
      main.setAttribute('aria-busy', 'false');
    }
  }

  async readAndOpen(file) {
    const tooLarge = this.core.oversizedFileMessage(file.size, file.name);
    if (tooLarge !== null) {
      await this.messages.show(tooLarge, MessageKinds.message);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, this.core.bytesOpened).arrayBuffer());
    } catch {
      await this.messages.show('Could Not Open Kelmark file.', MessageKinds.message);
      return;
    }
    const outcome = this.form.open(bytes);
    this.saved = null;
    for (const name of this.controls.keys()) this.draw(name);
    if (outcome.accepted) {
      this.where.fileName = file.name;
      this.announce(`${file.name} opened`);
    }
    this.pageHeard = this.form.pageShown(); // the file's name is the news, not the page
    $('WizardWindow').setAttribute('aria-busy', 'false');
    await this.act(outcome);
    // As after a page change: the keyboard starts at the opened order's
    // first input, not on the button that opened it.
    if (outcome.accepted && !outcome.focus) this.focusFirstInput();
  }
}

// The Save page's line after Save.
function savedLine({ name, checkCode }) {
  return `Saved ${name} to your downloads. Check code: ${checkCode}.`;
}

async function start() {
  try {
    const [core, settings] = await Promise.all([createKelmarkCore(), loadSettings()]);
    // The module's instantiation was one task; drawing the form is another,
    // so that neither holds the browser long before a key is taken.
    await new Promise((resolve) => { setTimeout(resolve, 0); });
    if (settings.orderAddress && !core.isOneMailAddress(settings.orderAddress)) settings.orderAddress = '';
    // The form puts the default hash where the settings give none.
    const form = new core.WizardForm(settings.accessHashes, settings.fileName);
    const view = new PageView(core, form, settings);
    view.start();
  } catch (error) {
    $('Loading').textContent = `The page could not start: ${error.message ?? error}`;
    $('Loading').classList.add('failed');
    throw error;
  }
}

start();
