// QUORBIAN's expressions: the plain expression of express.h plus the names of
// the worksheet (columns by number or label, the 40 variables by name or
// label, ROW, XTOTAL, XMEAN, XNUMBER) and the user's macros.
//
// A macro is a named expression text. Its definition lives in macro_list;
// where an expression names it, the tree gets a reference node. All the
// references to one definition share one compiled form of its text, made at
// the first reference and released with the last, so that the next command
// compiles the text afresh against the sheet of its moment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "express/express.h"
#include "sheet_model/containers.h"

struct quorbian_state;
class data_sheet;

/// An expression that knows the worksheet's names. Before evaluate, the
/// caller sets the sheet's current_row to the data row to be read.
class sheet_expression : public expression {
 public:
  explicit sheet_expression(quorbian_state& st) : state_(st) {}

 protected:
  const char* next_token(const char* pos) override;
  expr_node* parse_leaf() override;

 private:
  quorbian_state& state_;
};

/// ROW: the current data row as the user counts it (current_row + 1).
class row_node : public expr_node {
 public:
  explicit row_node(const data_sheet& sheet) : sheet_(sheet) {}
  double evaluate() override;
  expr_node* clone() override;

 private:
  const data_sheet& sheet_;
};

/// A column: the cell of the current data row, widened to double.
class column_node : public expr_node {
 public:
  column_node(const data_sheet& sheet, int column) : column(column), sheet_(sheet) {}
  const int column;  // 1..column_count, fixed when compiled
  double evaluate() override;
  expr_node* clone() override;

 private:
  const data_sheet& sheet_;
};

/// The columns a compiled expression names, within the macros it names too,
/// each once, in increasing order: every column its value can depend on.
std::vector<int> columns_read(const expression& e);

/// A variable: index 0..19 for V1..V20, 20..39 for VV1..VV20.
class variable_node : public expr_node {
 public:
  variable_node(const data_sheet& sheet, int index) : index(index), sheet_(sheet) {}
  const int index;
  double evaluate() override;
  expr_node* clone() override;

 private:
  const data_sheet& sheet_;
};

/// A macro definition (in macro_list) or a reference to one (in a tree).
/// clone makes a reference; deleting a reference gives up its share of the
/// compiled form. Release a definition with destroy_macro, never with delete:
/// it stays alive, out of the list, while references to it remain.
class macro_node : public expr_node {
 public:
  std::string text;                      // the expression text (definition only)
  std::string name;                      // upper case (definition only)
  sheet_expression* compiled = nullptr;  // the shared compiled form; null until needed
  macro_node* definition = nullptr;      // null in a definition; else the definition
  int reference_count = 0;               // definition: how many references exist

  /// A reference's value: the shared compiled form's; 0 without one.
  double evaluate() override { return compiled ? compiled->evaluate() : 0.0; }
  /// A reference to the definition (compiling its text at the first one).
  /// nullptr, after the report, when memory is short or when the definition
  /// is being compiled already: a macro that names itself, directly or
  /// through others, is refused with "syntax error NAME - macro refers to
  /// itself".
  expr_node* clone() override;
  ~macro_node() override;

 private:
  friend macro_node* define_macro(quorbian_state& st, std::string_view name, std::string_view text);
  friend void destroy_macro(macro_node* definition);
  quorbian_state* state_ = nullptr;  // definition: whose sheet its text names
  bool compiling_ = false;           // definition: its text is being compiled now
  bool removed_ = false;             // definition: given up by its owner
};

/// Makes a definition with an upper-case copy of the name and a copy of the
/// text (not added to any list). nullptr after error 9 "out of heap memory"
/// when memory is short.
macro_node* define_macro(quorbian_state& st, std::string_view name, std::string_view text);

/// Gives up a definition: released now, or with its last reference.
void destroy_macro(macro_node* definition);

struct macro_release {
  void operator()(macro_node* definition) const { destroy_macro(definition); }
};

/// The macro definitions in order of definition; the list owns them.
using macro_dlist = dlist<macro_node, macro_release>;

/// The first definition whose name is a prefix of `text` (case as stored),
/// with the list's cursor left on it; nullptr when none is.
macro_node* find_macro(macro_dlist& list, std::string_view text);
