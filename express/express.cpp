#include "express.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "probability/checked_math.h"
#include "probability/probability.h"

// {==== Error routine

const char* expr_message(int code) {
  switch (code) {  // the same texts as the program's error table. ORDER ERR
    case EXPR_SYNTAX: return "syntax error";
    case EXPR_MISSING_PAREN: return "missing )";
    case EXPR_BLANK_LINE: return "blank line";
    case EXPR_TOO_DEEP: return "ran out of stack memory";
    case EXPR_HEAP: return "out of heap memory";
    case EXPR_MATH: return "mathematical error in";
  }
  return "";
}

namespace {

class default_error_routine : public expr_error_routine {
 public:
  void report(int code, std::string_view detail) override {
    std::printf("Error: %s %.*s\n", expr_message(code), static_cast<int>(detail.size()), detail.data());
    std::fflush(stdout);
    set_ = true;
  }
  void clear_state() override { set_ = false; }
  bool state_set() const override { return set_; }

 private:
  bool set_ = false;
};

default_error_routine default_routine;
expr_error_routine* installed_routine = nullptr;
unsigned long reports_made = 0;  // every report, for compile_nested

expr_error_routine& error_routine() {
  return installed_routine ? *installed_routine : default_routine;
}

}  // namespace

expr_error_routine* set_expr_error_routine(expr_error_routine* routine) {
  expr_error_routine* previous = installed_routine;
  installed_routine = routine;
  return previous;
}

void expr_report(int code, std::string_view detail) {
  ++reports_made;
  error_routine().report(code, detail);
}

// }====

// {==== Nodes

expr_node::~expr_node() {
  for (expr_node* c : child) delete c;
}

void expr_node::set_child(int i, expr_node* node) {
  child[i] = node;
  if (node && node->height + 1 > height) height = node->height + 1;
}

expr_node* constant_node::clone() { return make_expr_node<constant_node>(value); }
expr_node* prefix_node::clone() { return make_expr_node<prefix_node>(operation); }
expr_node* binary_node::clone() { return make_expr_node<binary_node>(operation); }

// }====

// {==== Operations

namespace {

double op_or(expr_node* l, expr_node* r) {
  return expr_true(evaluate_node(l)) || expr_true(evaluate_node(r)) ? 1.0 : 0.0;
}
double op_and(expr_node* l, expr_node* r) {
  return expr_true(evaluate_node(l)) && expr_true(evaluate_node(r)) ? 1.0 : 0.0;
}

// Comparisons reduce both sides to single precision first, so that values
// read from the worksheet compare equal to the literals that wrote them.
// A NaN on either side makes only != true.
#define COMPARISON(name, op)                           \
  double name(expr_node* l, expr_node* r) {            \
    float a = to_single(evaluate_node(l));             \
    float b = to_single(evaluate_node(r));             \
    return a op b ? 1.0 : 0.0;                         \
  }
COMPARISON(op_ne, !=)
COMPARISON(op_eq, ==)
COMPARISON(op_lt, <)
COMPARISON(op_gt, >)
COMPARISON(op_le, <=)
COMPARISON(op_ge, >=)
#undef COMPARISON

double op_minus(expr_node* l, expr_node* r) {
  double a = evaluate_node(l);
  return a - evaluate_node(r);
}
double op_plus(expr_node* l, expr_node* r) {
  double a = evaluate_node(l);
  return a + evaluate_node(r);
}
double op_times(expr_node* l, expr_node* r) {
  double a = evaluate_node(l);
  if (a == 0.0) return 0.0;  // the right operand is not evaluated
  return a * evaluate_node(r);
}
double op_divide(expr_node* l, expr_node* r) {
  double a = evaluate_node(l);
  return a / evaluate_node(r);
}
// Both operands truncated toward zero; the result lies in 0 ... |r| - 1, and is
// 0 when r truncates to 0. fmod is exact, so whole numbers of any size work.
double op_mod(expr_node* l, expr_node* r) {
  double a = std::trunc(evaluate_node(l));
  double d = std::fabs(std::trunc(evaluate_node(r)));
  if (d == 0.0) return 0.0;
  double m = std::fmod(a, d);
  if (m < 0) m += d;
  return m + 0.0;  // no -0
}
double op_pow(expr_node* l, expr_node* r) {
  double b = evaluate_node(r);
  double a = evaluate_node(l);
  if (b == 2.0) {  // squares, as in every least-squares fit, without the cost of pow
    double square = a * a;
    if (std::isinf(square) && std::isfinite(a)) report_math_error("pow");
    return square;
  }
  return checked_pow(a, b);
}
double op_px(expr_node* l, expr_node* r) {
  double df = evaluate_node(r);
  return chi2_upper(evaluate_node(l), df);
}
double op_pt(expr_node* l, expr_node* r) {
  double df = evaluate_node(r);
  return t_two_tailed(evaluate_node(l), df);
}

double op_negate(expr_node* x) { return -evaluate_node(x); }
double op_not(expr_node* x) { return evaluate_node(x) == 0.0 ? 1.0 : 0.0; }
double op_abs(expr_node* x) { return std::fabs(evaluate_node(x)); }
double op_log(expr_node* x) { return checked_log10(evaluate_node(x)); }
double op_ln(expr_node* x) { return checked_log(evaluate_node(x)); }
double op_exp(expr_node* x) { return checked_exp(evaluate_node(x)); }
double op_sin(expr_node* x) { return checked_sin(evaluate_node(x)); }
double op_arcsin(expr_node* x) { return checked_asin(evaluate_node(x)); }
double op_cos(expr_node* x) { return checked_cos(evaluate_node(x)); }
double op_arccos(expr_node* x) { return checked_acos(evaluate_node(x)); }
double op_tan(expr_node* x) { return checked_tan(evaluate_node(x)); }
double op_arctan(expr_node* x) { return checked_atan(evaluate_node(x)); }
double op_pn(expr_node* x) { return normal_cdf(evaluate_node(x)); }
double op_lfact(expr_node* x) { return log_gamma(evaluate_node(x) + 1.0); }

// }====

// {==== Tables: built at start, prototypes released at exit

// Searched in order, first prefix match wins: two-character operators stand
// ahead of their one-character prefixes.
const char* const token_table[] = {
    "!=", ">=", "<=", "(", ")", "|", "&", "!", "<", ">", "=", "-", "+", "*", "/", "MOD",
    "POW", "PX", "PT", "LOG", "LN", "PN", "EXP", "ABS", "LFACT", "SIN", "ARCSIN", "COS",
    "ARCCOS", "TAN", "ARCTAN",
};
static_assert(std::size(token_table) == 31);

struct prefix_entry {
  const char* name;  // nullptr ends the table
  prefix_node* prototype;
};

prefix_node p_negate{op_negate}, p_not{op_not}, p_abs{op_abs}, p_log{op_log}, p_ln{op_ln},
    p_exp{op_exp}, p_sin{op_sin}, p_arcsin{op_arcsin}, p_cos{op_cos}, p_arccos{op_arccos},
    p_tan{op_tan}, p_arctan{op_arctan}, p_pn{op_pn}, p_lfact{op_lfact};

const prefix_entry prefix_table[] = {
    {"-", &p_negate}, {"!", &p_not},       {"ABS", &p_abs}, {"LOG", &p_log},
    {"LN", &p_ln},    {"EXP", &p_exp},     {"SIN", &p_sin}, {"ARCSIN", &p_arcsin},
    {"COS", &p_cos},  {"ARCCOS", &p_arccos}, {"TAN", &p_tan}, {"ARCTAN", &p_arctan},
    {"PN", &p_pn},    {"LFACT", &p_lfact},   {nullptr, nullptr},
};
static_assert(std::size(prefix_table) == 15);

struct operator_entry {
  const char* name;  // nullptr ends a level
  binary_node* prototype;
};

binary_node b_or{op_or}, b_and{op_and}, b_ne{op_ne}, b_eq{op_eq}, b_lt{op_lt}, b_gt{op_gt},
    b_le{op_le}, b_ge{op_ge}, b_minus{op_minus}, b_plus{op_plus}, b_mod{op_mod},
    b_divide{op_divide}, b_times{op_times}, b_pow{op_pow}, b_px{op_px}, b_pt{op_pt};

// Binary operators by precedence level, lowest first. All are left-associative.
const operator_entry level0[] = {{"|", &b_or}, {}};
const operator_entry level1[] = {{"&", &b_and}, {}};
const operator_entry level2[] = {{"!=", &b_ne}, {"=", &b_eq}, {}};
const operator_entry level3[] = {{"<", &b_lt}, {">", &b_gt}, {"<=", &b_le}, {">=", &b_ge}, {}};
const operator_entry level4[] = {{"-", &b_minus}, {"+", &b_plus}, {}};
const operator_entry level5[] = {{"MOD", &b_mod}, {}};
const operator_entry level6[] = {{"/", &b_divide}, {"*", &b_times}, {}};
const operator_entry level7[] = {{"POW", &b_pow}, {}};
const operator_entry level8[] = {{"PX", &b_px}, {"PT", &b_pt}, {}};
const operator_entry* const operator_levels[] = {level0, level1, level2, level3, level4,
                                                 level5, level6, level7, level8, nullptr};

// }====

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* skip_blanks(const char* pos, const char* end) {
  while (pos < end && is_blank(*pos)) ++pos;
  return pos;
}

// The text from pos to end without its leading and trailing white space.
std::string_view rest_of(const char* pos, const char* end) {
  pos = skip_blanks(pos, end);
  while (end > pos && is_blank(end[-1])) --end;
  return std::string_view(pos, static_cast<size_t>(end - pos));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number at pos: digits with at most one point (at least one digit),
// then an optional exponent E, a sign and digits. No sign in front, no hex,
// no INF or NAN. Returns its length (0 when there is none) and its value; a
// number beyond the range of a double is an infinity or 0, as the C
// library's conversion gives.
size_t scan_number(const char* pos, const char* end, double* value) {
  const char* p = pos;
  int digits = 0;
  while (p < end && is_digit(*p)) ++p, ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && is_digit(*p)) ++p, ++digits;
  }
  if (digits == 0) return 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (q < end && is_digit(*q)) {
      while (q < end && is_digit(*q)) ++q;
      p = q;
    }
  }
  auto [ptr, ec] = std::from_chars(pos, p, *value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Decimal exponent of the first significant digit decides: far above
    // zero overflows, far below underflows.
    long magnitude = 0;
    const char* q = pos;
    while (q < p && (*q == '0')) ++q;
    if (q < p && is_digit(*q)) {
      while (q < p && is_digit(*q)) ++q, ++magnitude;
    } else if (q < p && *q == '.') {
      ++q;
      while (q < p && *q == '0') ++q, --magnitude;
    }
    const char* e = static_cast<const char*>(std::memchr(pos, 'E', static_cast<size_t>(p - pos)));
    if (!e) e = static_cast<const char*>(std::memchr(pos, 'e', static_cast<size_t>(p - pos)));
    if (e) {
      bool negative = e[1] == '-';
      long exponent = 0;
      for (const char* d = e + 1; d < p; ++d)
        if (is_digit(*d) && exponent < 100000000) exponent = exponent * 10 + (*d - '0');
      magnitude += negative ? -exponent : exponent;
    }
    *value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != p) {
    return 0;
  }
  return static_cast<size_t>(p - pos);
}

// Keeps compilation within the stack: counts nested parentheses, prefix
// operators and macro compilations across every expression being compiled.
int nesting = 0;

class nesting_guard {
 public:
  nesting_guard() { ++nesting; }
  ~nesting_guard() { --nesting; }
  bool too_deep() const { return nesting > max_expr_nesting; }
};

}  // namespace

// {==== Compiling

expression::~expression() { release(); }

void expression::release() {
  delete root_;
  root_ = nullptr;
}

bool expression::compile(std::string& text) {
  error_routine().clear_state();
  compile_text(text);
  return !error_routine().state_set();
}

bool expression::compile_nested(std::string& text) {
  unsigned long before = reports_made;
  compile_text(text);
  return reports_made == before;
}

void expression::compile_text(std::string& text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char* begin = text.data();
  end_ = begin + text.size();
  abandoned_ = false;
  try {
    cursor_ = next_token(begin);
    if (token.empty()) {
      std::string_view rest = rest_of(cursor_, end_);
      expr_report(rest.empty() ? EXPR_BLANK_LINE : EXPR_SYNTAX, rest);
      return;
    }
    release();
    root_ = parse_expression().release();
    if (abandoned_) return;
    if (!token.empty())
      expr_report(EXPR_SYNTAX, token);
    else if (std::string_view rest = rest_of(cursor_, end_); !rest.empty())
      expr_report(EXPR_SYNTAX, rest);
  } catch (const std::bad_alloc&) {  // a token could not grow
    abandoned_ = true;
    expr_report(EXPR_HEAP, "");
  }
}

bool expression::check_height(const expr_node* node) {
  if (node && node->height > max_expr_height) {
    abandoned_ = true;
    expr_report(EXPR_TOO_DEEP, "");
    return false;
  }
  return true;
}

std::unique_ptr<expr_node> expression::parse_expression() {
  nesting_guard guard;
  if (guard.too_deep()) {
    abandoned_ = true;
    expr_report(EXPR_TOO_DEEP, "");
    return nullptr;
  }
  return parse_level(0);
}

std::unique_ptr<expr_node> expression::parse_level(int k) {
  const operator_entry* level = operator_levels[k];
  if (!level) return parse_prefix();
  std::unique_ptr<expr_node> result = parse_level(k + 1);
  while (!abandoned_) {
    const operator_entry* op = level;
    while (op->name && token != op->name) ++op;
    if (!op->name) break;
    advance();
    std::unique_ptr<expr_node> right = parse_level(k + 1);
    if (abandoned_) break;
    expr_node* node = op->prototype->clone();
    if (!node) {
      abandoned_ = true;
      break;
    }
    node->set_child(0, result.release());
    node->set_child(1, right.release());
    result.reset(node);
    check_height(node);
  }
  return result;
}

std::unique_ptr<expr_node> expression::parse_prefix() {
  for (const prefix_entry* p = prefix_table; p->name; ++p) {
    if (token != p->name) continue;
    nesting_guard guard;
    if (guard.too_deep()) {
      abandoned_ = true;
      expr_report(EXPR_TOO_DEEP, "");
      return nullptr;
    }
    advance();
    std::unique_ptr<expr_node> operand = parse_prefix();
    if (abandoned_) return operand;
    expr_node* node = p->prototype->clone();
    if (!node) {
      abandoned_ = true;
      return operand;
    }
    node->set_child(0, operand.release());
    check_height(node);
    return std::unique_ptr<expr_node>(node);
  }
  return parse_primary();
}

std::unique_ptr<expr_node> expression::parse_primary() {
  if (token == "(") {
    advance();
    std::unique_ptr<expr_node> inner = parse_expression();
    if (abandoned_) return inner;
    if (token != ")") expr_report(EXPR_MISSING_PAREN, "");
    advance();
    return inner;
  }
  std::unique_ptr<expr_node> leaf(parse_leaf());
  check_height(leaf.get());
  return leaf;
}

// }====

// {==== Tokens and leaves of the plain form

const char* expression::next_token(const char* pos) { return plain_next_token(pos); }

expr_node* expression::parse_leaf() { return plain_parse_leaf(); }

const char* expression::plain_next_token(const char* pos) {
  pos = skip_blanks(pos, end_);
  token.clear();
  for (const char* entry : token_table) {
    size_t n = std::strlen(entry);
    if (static_cast<size_t>(end_ - pos) >= n && std::memcmp(pos, entry, n) == 0) {
      token = entry;
      return pos + n;
    }
  }
  double value;
  if (size_t n = scan_number(pos, end_, &value)) {
    char buffer[32];  // "%g" of a double: at most 13 characters
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    token.assign(buffer, result.ptr);
    return pos + n;
  }
  return pos;
}

expr_node* expression::plain_parse_leaf() {
  // A token that is not a number stands for 0.
  double value = 0.0;
  bool numeric = !token.empty() && (token[0] == '.' || is_digit(token[0]));
  if (numeric) std::from_chars(token.data(), token.data() + token.size(), value);
  constant_node* node = new (std::nothrow) constant_node(value);
  if (!numeric) expr_report(EXPR_SYNTAX, token);
  if (!node) expr_report(EXPR_HEAP, "");
  advance();
  return node;
}

// }====
