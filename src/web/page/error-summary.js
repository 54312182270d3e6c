// A page that cannot be left for missing entries: every input the form names
// as missing, listed at once at the top of the page (each a link to its
// input) and marked at the input itself, until it is filled. Which inputs
// are missing is the form's (form.missingInputs); the page only shows them.
import { ControlKinds as Kind } from './form-contract.js';

const $ = (id) => document.getElementById(id);

// The words an attribute holds, with one added or taken away, so that the
// page's own descriptions (a caption that describes a group) are kept.
function addWord(element, attribute, word) {
  const words = (element.getAttribute(attribute) ?? '').split(/\s+/).filter(Boolean);
  if (!words.includes(word)) element.setAttribute(attribute, [...words, word].join(' '));
}

function removeWord(element, attribute, word) {
  const words = (element.getAttribute(attribute) ?? '').split(/\s+/).filter((w) => w && w !== word);
  if (words.length) element.setAttribute(attribute, words.join(' '));
  else element.removeAttribute(attribute);
}

const legendOf = (element) => element.querySelector(':scope > legend')?.textContent.trim().replace(/:$/, '') ?? '';

export class ErrorSummary {
  // controls: the form's controls by name ({kind, spoken, required, ...}).
  constructor(form, controls) {
    this.form = form;
    this.controls = controls;
    this.summary = $('ErrorSummary');
    this.marked = new Set();
    this.page = undefined;
    this.markRequired();
    $('ErrorSummaryList').addEventListener('click', (event) => {
      const link = event.target.closest('a[data-control]');
      if (!link) return;
      event.preventDefault(); // the address keeps the step it names
      this.focusInput(link.dataset.control);
    });
  }

  // The inputs a page cannot be left without carry a visible mark and the
  // browser's own required state (for a group of choices, its radios; see
  // drawRadioGroup). An empty one is not invalid until a page change is
  // refused for it: without aria-invalid="false" the browser would call an
  // empty required list invalid from the start.
  markRequired() {
    for (const [name, control] of this.controls) {
      if (!control.required) continue;
      const element = $(name);
      if (control.kind === Kind.radioGroup) {
        element.querySelector(':scope > legend')?.classList.add('required');
      } else {
        element.required = true;
        document.querySelector(`label[for="${name}"]`)?.classList.add('required');
      }
      element.setAttribute('aria-invalid', 'false');
    }
  }

  get shown() {
    return this.page !== undefined;
  }

  // A page change refused with this message: the list of what the page
  // misses, with the focus on it.
  show(message) {
    this.page = this.form.pageShown();
    $('ErrorSummaryTitle').textContent = message;
    this.refresh();
    if (this.shown) this.summary.focus();
  }

  // After every act: inputs filled lose their mark and leave the list; the
  // list goes when nothing is missing or another page is shown.
  refresh() {
    if (!this.shown) return;
    const missing = this.form.pageShown() === this.page ? this.form.missingInputs(this.page) : [];
    for (const name of this.marked) {
      if (!missing.includes(name)) this.unmark(name);
    }
    if (!missing.length) {
      this.page = undefined;
      this.summary.hidden = true;
      return;
    }
    for (const name of missing) this.mark(name);
    $('ErrorSummaryList').replaceChildren(...missing.map((name) => {
      const link = document.createElement('a');
      link.href = `#${name}`;
      link.dataset.control = name;
      link.textContent = this.nameOf(name);
      const item = document.createElement('li');
      item.append(link);
      return item;
    }));
    const panel = document.querySelector('[role="tabpanel"]:not([hidden])');
    if (panel && this.summary.parentElement !== panel) panel.prepend(this.summary);
    this.summary.hidden = false;
  }

  // How the list names an input: as the form speaks of it; a choice of
  // buttons (the file name's) by its group's caption.
  nameOf(name) {
    const control = this.controls.get(name);
    if (control.kind === Kind.radio) return legendOf($(name).closest('fieldset')) || control.spoken;
    return control.spoken;
  }

  // What is marked for an input: the element that is invalid, the ones the
  // message describes (where the focus lands), and where the message goes.
  partsOf(name) {
    const element = $(name);
    const kind = this.controls.get(name).kind;
    if (kind === Kind.radioGroup) {
      const radios = [...element.querySelectorAll('input[type="radio"]')];
      return { invalid: [element, ...radios], described: radios, after: element.querySelector(':scope > legend'), choice: true };
    }
    if (kind === Kind.radio) {
      const group = element.closest('fieldset');
      const radios = [...group.querySelectorAll(`input[type="radio"][name="${element.name}"]`)];
      return { invalid: radios, described: radios, after: group.querySelector(':scope > legend'), choice: true };
    }
    const wrapper = element.closest('.field');
    return { invalid: [element], described: [element], after: wrapper ? wrapper.lastElementChild : element, choice: kind === Kind.list };
  }

  mark(name) {
    const parts = this.partsOf(name);
    const id = `${name}Missing`;
    let message = $(id);
    if (!message) {
      message = document.createElement('p');
      message.id = id;
      message.className = 'field-error';
      message.textContent = parts.choice ? 'Required: please choose one.' : 'Required: please fill this in.';
      parts.after.after(message);
    }
    parts.invalid.forEach((element) => element.setAttribute('aria-invalid', 'true'));
    parts.described.forEach((element) => addWord(element, 'aria-describedby', id));
    this.marked.add(name);
  }

  unmark(name) {
    const parts = this.partsOf(name);
    const id = `${name}Missing`;
    parts.invalid.forEach((element) => element.setAttribute('aria-invalid', 'false'));
    parts.described.forEach((element) => removeWord(element, 'aria-describedby', id));
    $(id)?.remove();
    this.marked.delete(name);
  }

  // A link of the list leads to its input (a group of choices at its
  // chosen or first button).
  focusInput(name) {
    const element = $(name);
    const target = element.tagName === 'FIELDSET'
      ? element.querySelector('input:checked') ?? element.querySelector('input:not([disabled])')
      : element;
    target?.focus();
  }
}
