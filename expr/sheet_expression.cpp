#include "sheet_expression.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "expr/quorbian_state.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with(const char* pos, const char* end, std::string_view prefix) {
  return static_cast<size_t>(end - pos) >= prefix.size() &&
         std::memcmp(pos, prefix.data(), prefix.size()) == 0;
}

// The length of a label that is a prefix of the text (compared in upper
// case, on at most 21 characters of the label); 0 when it is not one. An
// empty label matches nothing.
size_t label_prefix(const std::string& label, const char* pos, const char* end) {
  size_t n = std::min<size_t>(label.size(), 21);
  if (n == 0 || static_cast<size_t>(end - pos) < n) return 0;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(label[i])) != static_cast<unsigned char>(pos[i])) return 0;
  return n;
}

}  // namespace

// {==== Tokens and leaves

const char* sheet_expression::next_token(const char* pos) {
  const char* end = text_end();
  pos = plain_next_token(pos);  // operators, function names, numbers
  if (!token.empty() || pos == end) return pos;

  auto take = [&](size_t n) {
    token.assign(pos, n);
    return pos + n;
  };
  auto letters_and_digits = [&](size_t letters) {
    size_t n = letters;
    while (pos + n < end && is_digit(pos[n])) ++n;
    return take(n);
  };
  if (pos[0] == 'C' && pos + 1 < end && is_digit(pos[1])) return letters_and_digits(1);
  if (starts_with(pos, end, "VV") && pos + 2 < end && is_digit(pos[2])) return letters_and_digits(2);
  if (pos[0] == 'V' && pos + 1 < end && is_digit(pos[1])) return letters_and_digits(1);
  if (starts_with(pos, end, "ROW")) return take(3);

  const data_sheet& sheet = state_.sheet;
  for (int c = 1; c <= sheet.column_count; ++c)
    if (size_t n = label_prefix(sheet.headers[static_cast<size_t>(c)].label, pos, end)) return take(n);
  for (int v = 0; v < 20; ++v)  // V1..V20; VV1..VV20 only by their names
    if (size_t n = label_prefix(sheet.variable_headers[static_cast<size_t>(v)].label, pos, end)) return take(n);

  for (const char* name : {"XMEAN", "XNUMBER", "XTOTAL"})
    if (starts_with(pos, end, name)) return take(std::strlen(name));
  if (macro_node* definition = find_macro(state_.macro_list, std::string_view(pos, static_cast<size_t>(end - pos))))
    return take(definition->name.size());
  return pos;
}

expr_node* sheet_expression::parse_leaf() {
  for (char& c : token) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const data_sheet& sheet = state_.sheet;
  expr_node* node = nullptr;
  bool reported = false;  // a macro reference reports its own failure
  int index;
  if (token == "ROW") {
    node = new (std::nothrow) row_node(sheet);
  } else if (token == "XTOTAL") {
    node = new (std::nothrow) constant_node(sheet.xtotal);
  } else if (token == "XMEAN") {
    node = new (std::nothrow) constant_node(sheet.xmean);
  } else if (token == "XNUMBER") {
    node = new (std::nothrow) constant_node(sheet.xnumber);
  } else if (sheet.resolve_reference(token, index)) {
    if (index > 0)
      node = new (std::nothrow) column_node(sheet, index);
    else
      node = new (std::nothrow) variable_node(sheet, -index - 1);
  } else if (macro_node* definition = find_macro(state_.macro_list, token)) {
    node = definition->clone();
    reported = !node;
  } else {
    return plain_parse_leaf();  // a number, or a syntax error; reads the next token
  }
  if (!node && !reported) expr_report(EXPR_HEAP, "");
  advance();
  return node;
}

// }====

// {==== Sheet nodes

// The cells and variables are read through the sheet's current shape, so
// that a tree kept past a change of shape reads 0 rather than outside it.
double row_node::evaluate() { return sheet_.current_row + 1.0; }

double column_node::evaluate() {
  int row = sheet_.current_row;
  if (row < 0 || row >= sheet_.matrix.nrows() || column > sheet_.column_count) return 0.0;
  return sheet_.matrix[row][column];
}

double variable_node::evaluate() { return sheet_.variable_values[static_cast<size_t>(index)]; }

expr_node* row_node::clone() { return make_expr_node<row_node>(sheet_); }
expr_node* column_node::clone() { return make_expr_node<column_node>(sheet_, column); }
expr_node* variable_node::clone() { return make_expr_node<variable_node>(sheet_, index); }

namespace {

void add_columns_read(const expr_node* node, std::vector<int>& columns) {
  if (!node) return;
  if (const auto* c = dynamic_cast<const column_node*>(node)) columns.push_back(c->column);
  if (const auto* m = dynamic_cast<const macro_node*>(node); m && m->compiled)
    add_columns_read(m->compiled->root(), columns);
  for (int i = 0; i < node->child_count; ++i) add_columns_read(node->child[i], columns);
}

}  // namespace

std::vector<int> columns_read(const expression& e) {
  std::vector<int> columns;
  add_columns_read(e.root(), columns);
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

// }====

// {==== Macros

macro_node* define_macro(quorbian_state& st, std::string_view name, std::string_view text) {
  macro_node* definition = new (std::nothrow) macro_node;
  if (!definition) {
    expr_report(EXPR_HEAP, "");
    return nullptr;
  }
  try {
    definition->name = name;
    definition->text = text;
  } catch (const std::bad_alloc&) {
    delete definition;
    expr_report(EXPR_HEAP, "");
    return nullptr;
  }
  for (char& c : definition->name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  definition->state_ = &st;
  return definition;
}

void destroy_macro(macro_node* definition) {
  if (!definition) return;
  if (definition->reference_count > 0)
    definition->removed_ = true;  // the last reference releases it
  else
    delete definition;
}

expr_node* macro_node::clone() {
  macro_node* def = definition ? definition : this;
  if (def->compiling_) {
    expr_report(EXPR_SYNTAX, def->name + " - macro refers to itself");
    return nullptr;
  }
  macro_node* reference = new (std::nothrow) macro_node;
  if (!reference) {
    expr_report(EXPR_HEAP, "");
    return nullptr;
  }
  if (!def->compiled) {
    def->compiled = new (std::nothrow) sheet_expression(*def->state_);
    if (!def->compiled) {
      delete reference;
      expr_report(EXPR_HEAP, "");
      return nullptr;
    }
    def->compiling_ = true;
    def->compiled->compile_nested(def->text);  // errors are reported; the tree serves as built
    def->compiling_ = false;
  }
  reference->definition = def;
  reference->compiled = def->compiled;
  if (const expr_node* root = def->compiled->root()) reference->height = root->height + 1;
  ++def->reference_count;
  return reference;
}

macro_node::~macro_node() {
  if (definition) {  // a reference
    if (--definition->reference_count == 0) {
      delete definition->compiled;
      definition->compiled = nullptr;
      if (definition->removed_) delete definition;
    }
  } else {
    delete compiled;
  }
}

macro_node* find_macro(macro_dlist& list, std::string_view text) {
  if (list.first() != dlist_ok) return nullptr;
  do {
    macro_node* definition = list.get();
    if (text.substr(0, definition->name.size()) == definition->name && !definition->name.empty())
      return definition;
  } while (list.next() == dlist_ok);
  return nullptr;
}

// }====
