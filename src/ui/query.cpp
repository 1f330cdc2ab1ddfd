/*
 * Each search walks an element and its children recursively, testing a parent before its children.
 * The with functions build predicates, and the findBy shortcuts hand one of them to findFirst,
 * which stops at the first hit. allText goes through findAll instead, which visits the whole
 * subtree.
 */
#include "ui/query.h"

namespace pellora::ui {
namespace {

// E is deduced as Element or const Element, so one body serves both findFirst overloads and the
// result keeps the constness of the root.
template <typename E>
E* first(E& e, const Match& match) {
  if (match(e)) return &e;
  for (E& k : e.children())
    if (E* found = first(k, match)) return found;
  return nullptr;
}

void collect(const Element& e, const Match& match, std::vector<const Element*>& out) {
  if (match(e)) out.push_back(&e);
  for (const Element& k : e.children())
    collect(k, match, out);
}

}  // namespace

const Element* findFirst(const Element& root, const Match& match) {
  return first(root, match);
}

Element* findFirst(Element& root, const Match& match) {
  return first(root, match);
}

// The pointers refer to elements of the tree itself, so the tree must outlive them.
std::vector<const Element*> findAll(const Element& root, const Match& match) {
  std::vector<const Element*> out;
  collect(root, match, out);
  return out;
}

// The matcher owns a copy of the text, because it may outlive the characters the view points at.
Match withText(std::string_view text) {
  return
      [t = std::string(text)](const Element& e) { return e.kind() == Kind::Text && e.text() == t; };
}

Match withAction(std::string_view name, std::optional<std::string_view> argument) {
  return [n = std::string(name),
          a = argument ? std::optional(std::string(*argument)) : std::nullopt](const Element& e) {
    // No argument accepts whatever the action carries, while an empty one given explicitly accepts
    // only an empty argument. The action is tested first because it is dereferenced next.
    return e.action() && e.action()->name == n && (!a || e.action()->argument == *a);
  };
}

Match withLabel(std::string_view label) {
  return [l = std::string(label)](const Element& e) { return e.label() == l; };
}

Match withName(std::string_view name) {
  return [n = std::string(name)](const Element& e) { return e.name() == n; };
}

Match withTag(std::string_view tag) {
  return [t = std::string(tag)](const Element& e) { return e.hasTag(t); };
}

const Element* findByText(const Element& root, std::string_view text) {
  return findFirst(root, withText(text));
}

const Element* findByAction(const Element& root, std::string_view name,
                            std::optional<std::string_view> argument) {
  return findFirst(root, withAction(name, argument));
}

const Element* findByLabel(const Element& root, std::string_view label) {
  return findFirst(root, withLabel(label));
}

const Element* findByName(const Element& root, std::string_view name) {
  return findFirst(root, withName(name));
}

std::string allText(const Element& root) {
  std::string out;
  for (const Element* e : findAll(root, [](const Element& e) { return e.kind() == Kind::Text; })) {
    if (!out.empty()) out += '\n';
    out += e->text();
  }
  return out;
}

}  // namespace pellora::ui
