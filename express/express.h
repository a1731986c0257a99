// express: the compiler and evaluator of one-line arithmetic and logical
// expressions over doubles, built into both programs. A text is compiled once
// into a tree of nodes and then evaluated as often as needed; evaluation is a
// recursive walk with one virtual call per node and allocates nothing.
//
// Compilation and evaluation never stop at the first error: every error goes
// to one replaceable error routine (set_expr_error_routine), and the caller
// learns of failure from compile's result, which reads the routine's error
// state, or from its own error state after evaluate. The plain expression
// knows numbers, operators and functions; sheet_expression (sheet_names.h)
// adds the worksheet's names by replacing next_token and parse_leaf.
#pragma once

#include <memory>
#include <string>
#include <string_view>

/// The error codes the evaluator reports, numbered as the program's error
/// table. ORDER ERR
enum expr_error_code {
  EXPR_SYNTAX = 0,         // "syntax error": the token, or the rest of the text
  EXPR_MISSING_PAREN = 1,  // "missing )"
  EXPR_BLANK_LINE = 2,     // "blank line"
  EXPR_TOO_DEEP = 7,       // "ran out of stack memory": nesting or tree height over the limits
  EXPR_HEAP = 9,           // "out of heap memory"
  EXPR_MATH = 11,          // "mathematical error in": the maths function's name
};

/// The message of one of the codes above ("" for any other code).
const char* expr_message(int code);

/// Where the evaluator's errors go, and the caller's error state that compile
/// clears at its start and reads at its end.
class expr_error_routine {
 public:
  virtual ~expr_error_routine() = default;
  /// Reports one error: a code of the error table and its detail text.
  virtual void report(int code, std::string_view detail) = 0;
  /// Clears the caller's error state.
  virtual void clear_state() = 0;
  /// True when an error has been reported since the state was last cleared.
  virtual bool state_set() const = 0;
};

/// Installs `routine` (nullptr: the default, which prints "Error: %s %s\n" on
/// stdout and keeps its own state) and returns the routine it replaces
/// (nullptr for the default).
expr_error_routine* set_expr_error_routine(expr_error_routine* routine);

/// Hands an error to the installed routine.
void expr_report(int code, std::string_view detail);

/// The limits that keep compilation and evaluation within the stack: how deep
/// parentheses, prefix operators and macros may nest while compiling, and how
/// tall a tree may grow. Beyond them compilation fails with EXPR_TOO_DEEP.
constexpr int max_expr_nesting = 200;
constexpr int max_expr_height = 2000;

/// A node of a compiled tree. A node owns its children; deleting a node
/// (its virtual destructor is the destroy operation) releases them too.
class expr_node {
 public:
  static constexpr int max_children = 4;
  int child_count = 0;                     // child slots this kind uses
  expr_node* child[max_children] = {};     // the unused ones, and any lost to an error, are null
  int height = 1;                          // levels from this node down to its deepest leaf

  expr_node() = default;
  expr_node(const expr_node&) = delete;
  expr_node& operator=(const expr_node&) = delete;
  virtual ~expr_node();
  /// The node's value.
  virtual double evaluate() = 0;
  /// A new node of the same kind and payload with no children; nullptr, after
  /// reporting the error, when it cannot be made.
  virtual expr_node* clone() = 0;

  /// Puts `node` (may be null) into slot `i` and updates the height.
  void set_child(int i, expr_node* node);
};

/// The value of a node that may be missing (after a failed compilation): 0.
inline double evaluate_node(expr_node* node) { return node ? node->evaluate() : 0.0; }

/// A number.
class constant_node : public expr_node {
 public:
  double value;
  explicit constant_node(double v) : value(v) {}
  double evaluate() override { return value; }
  expr_node* clone() override;
};

/// A prefix operator: the routine gets the operand node and evaluates it.
using prefix_operation = double (*)(expr_node* operand);
class prefix_node : public expr_node {
 public:
  prefix_operation operation;
  explicit prefix_node(prefix_operation op) : operation(op) { child_count = 1; }
  double evaluate() override { return operation(child[0]); }
  expr_node* clone() override;
};

/// A binary operator: the routine gets both operand nodes, not their values,
/// and decides which to evaluate and in which order.
using binary_operation = double (*)(expr_node* left, expr_node* right);
class binary_node : public expr_node {
 public:
  binary_operation operation;
  explicit binary_node(binary_operation op) : operation(op) { child_count = 2; }
  double evaluate() override { return operation(child[0], child[1]); }
  expr_node* clone() override;
};

/// A new node of kind T, or nullptr after reporting EXPR_HEAP.
template <typename T, typename... Args>
T* make_expr_node(Args&&... args) {
  T* node = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!node) expr_report(EXPR_HEAP, "");
  return node;
}

/// A compiled expression. It owns its tree.
class expression {
 public:
  expression() = default;
  expression(const expression&) = delete;
  expression& operator=(const expression&) = delete;
  virtual ~expression();

  /// Compiles `text`, which is changed in place to upper case. Clears the
  /// error state first; true when no error was reported meanwhile. When the
  /// text yields no first token the previous tree stays; otherwise it is
  /// replaced by the new one (which, after errors, may have gaps that
  /// evaluate as 0).
  bool compile(std::string& text);
  /// As compile, but for a compilation nested in another one (a macro's text
  /// compiled while a text that names it is compiled): the error state is
  /// left as it is, so that the outer compilation still sees earlier errors.
  /// True when no error was reported during this compilation.
  bool compile_nested(std::string& text);
  /// The value of the tree; 0 when there is none. Errors on the way (maths
  /// errors) go to the error routines; the value is returned all the same.
  double evaluate() const { return evaluate_node(root_); }
  /// Destroys the tree.
  void release();

  const expr_node* root() const { return root_; }
  const std::string& current_token() const { return token; }

 protected:
  std::string token;  // the current token; empty when nothing was recognised

  /// Skips white space, sets `token` and returns the position after it, or
  /// the position after the white space with an empty token when nothing is
  /// recognised. Positions run up to text_end().
  virtual const char* next_token(const char* pos);
  /// Builds the leaf node of the current token (nullptr when none could be
  /// made), reports its own errors, then reads the next token (advance).
  virtual expr_node* parse_leaf();

  /// The plain forms, for variants that build on them.
  const char* plain_next_token(const char* pos);
  expr_node* plain_parse_leaf();
  /// Reads the next token at the current position.
  void advance() { cursor_ = next_token(cursor_); }
  const char* text_end() const { return end_; }

 private:
  expr_node* root_ = nullptr;
  const char* cursor_ = nullptr;  // position in the text being compiled
  const char* end_ = nullptr;
  bool abandoned_ = false;        // a limit was hit: stop parsing

  void compile_text(std::string& text);
  std::unique_ptr<expr_node> parse_expression();
  std::unique_ptr<expr_node> parse_level(int k);
  std::unique_ptr<expr_node> parse_prefix();
  std::unique_ptr<expr_node> parse_primary();
  bool check_height(const expr_node* node);
};

/// Whether a value counts as true: anything but +0 and -0 (NaN is true).
inline bool expr_true(double x) { return x != 0.0; }
