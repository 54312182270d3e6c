// The page: a view of the order form that the WebAssembly module holds. It
// draws the controls the form names, hands every act of a person to the
// form, and shows the form's messages. No rule of the order is decided here.
import createKelmarkCore from './kelmark-core.js';
import { loadSettings } from './settings.js';
import { MessageBox } from './messages.js';
import { drawMemoryMap } from './memory-map.js';
import { ControlKinds as Kind, MessageKinds } from './form-contract.js';

const $ = (id) => document.getElementById(id);
// The pause between emptying the live region and filling it again.
const kAnnounceDelayMs = 50;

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
    this.messages = new MessageBox($('MessageBox'), $('MessageTitle'), $('MessageText'));
    this.controls = new Map(form.controls().map((control) => [control.name, control]));
    this.tabs = [...document.querySelectorAll('[role="tab"]')];
    this.panels = this.tabs.map((tab) => $(tab.getAttribute('aria-controls')));
    this.drawn = new Map(); // item lists drawn, to rebuild lists only when they change
  }

  start() {
    for (const name of this.controls.keys()) {
      this.draw(name);
      this.bind(name);
    }
    this.bindWindow();
    // The first page was shown from the HTML, its controls inert until the
    // form is there to take what a person does.
    $('Loading').hidden = true;
    $('TabBook').inert = false;
    document.querySelector('.commands').inert = false;
    this.focusFirstInput();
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
    element.readOnly = state.readOnly || control.kind === Kind.count;
    element.classList.toggle('closed', state.colour === 'parent');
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
      element.replaceChildren(...state.items.map((text) => new Option(text)));
      this.drawn.set(element.id, items);
    }
    element.selectedIndex = state.selected;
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
      dialog.showModal();
      $('Password').focus();
    } else if (!state.shown && dialog.open) {
      dialog.close();
    }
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
        element.addEventListener('change', () => this.act(this.form.chooseItem(name, element.selectedIndex)));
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

  // The arrow keys step the count by one, as the desktop's do.
  bindCount(element) {
    const step = (by) => this.act(this.form.stepCount(by));
    element.addEventListener('keydown', (event) => {
      const steps = { ArrowUp: 1, ArrowDown: -1 };
      if (event.key in steps) {
        event.preventDefault();
        step(steps[event.key]);
      }
    });
    $('SpinButtonPg4Up').addEventListener('click', () => step(1));
    $('SpinButtonPg4Down').addEventListener('click', () => step(-1));
  }

  bindWindow() {
    const requestPage = (index) => this.act(this.form.requestPage(index));
    this.tabs.forEach((tab, index) => tab.addEventListener('click', () => requestPage(index)));
    document.querySelector('[role="tablist"]').addEventListener('keydown', (event) => {
      const shown = this.form.pageShown();
      const target = { ArrowLeft: shown - 1, ArrowRight: shown + 1, Home: 0, End: this.tabs.length - 1 }[event.key];
      if (target === undefined || target < 0 || target >= this.tabs.length) return;
      event.preventDefault();
      requestPage(target).then(() => this.tabs[this.form.pageShown()].focus());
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
    for (const name of outcome.changed) {
      this.draw(name);
      this.clearError(name);
    }
    if (!outcome.accepted && outcome.focus && outcome.messages.length) {
      this.showError(outcome.focus, outcome.messages[0].text);
    }
    if (this.form.pageShown() === this.tabs.length - 1) this.drawSavePage();
    if (outcome.announcements.length) {
      const notice = outcome.announcements.join(' ');
      this.showNotice(notice);
      this.announce(notice);
    }
    for (const message of outcome.messages) {
      await this.messages.show(message.text, message.kind);
    }
    if (outcome.focus) this.focusControl(outcome.focus);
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

  // The message of a page that cannot be left, tied to the input it leads
  // to until that input changes.
  showError(name, text) {
    const element = $(name);
    const error = $('PageError');
    error.textContent = text;
    error.hidden = false;
    element.setAttribute('aria-invalid', 'true');
    element.setAttribute('aria-errormessage', 'PageError');
    element.setAttribute('aria-describedby', 'PageError');
    this.panels[this.form.pageShown()].prepend(error);
  }

  clearError(name) {
    const element = $(name);
    if (element.getAttribute('aria-invalid') !== 'true') return;
    element.removeAttribute('aria-invalid');
    element.removeAttribute('aria-errormessage');
    element.removeAttribute('aria-describedby');
    $('PageError').hidden = true;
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
  // twice. kAnnounceDelayMs is the page's only wait on a browser's timing.
  announce(text) {
    const announcer = $('Announcer');
    announcer.textContent = '';
    setTimeout(() => { announcer.textContent = text; }, kAnnounceDelayMs);
  }

  focusControl(name) {
    const element = $(name);
    const target = element.tagName === 'FIELDSET'
      ? element.querySelector('input:checked') ?? element.querySelector('input')
      : element;
    target?.focus();
  }

  // The keyboard starts where the form says (a group of choices at its
  // chosen item, or its first); on a page without an input, at its first
  // button.
  focusFirstInput() {
    const page = this.form.pageShown();
    const name = this.form.firstInput(page);
    const element = name === null ? null : $(name);
    if (element?.matches('fieldset')) {
      (element.querySelector('input:checked:not([disabled])')
        ?? element.querySelector('input:not([disabled])'))?.focus();
    } else if (element) {
      element.focus();
    } else {
      this.panels[page].querySelector('button:not([disabled])')?.focus();
    }
  }

  // ---- The Save page ----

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

  async sendByEmail() {
    const name = await this.save();
    if (!name) return;
    const mail = this.form.mail(name);
    const query = `subject=${encodeURIComponent(mail.subject)}&body=${encodeURIComponent(mail.body)}`;
    const address = this.settings.orderAddress;
    await this.messages.show(
      `The order was saved as ${name} in your downloads.  Your mail program now opens a message`
      + `${address ? ` to ${address}` : ''}: please attach ${name} to it before you send it`
      + ' (a web page cannot attach a file itself).', MessageKinds.information);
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
    for (const name of this.controls.keys()) this.draw(name);
    if (outcome.accepted) this.announce(`${file.name} opened`);
    $('WizardWindow').setAttribute('aria-busy', 'false');
    await this.act(outcome);
  }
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
