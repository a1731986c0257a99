#include "shell/shell_commands.h"

#include <string>

#include "shell/command_table.h"
#include "shell/streams.h"

int help_command(quorbian_state& st, std::string_view) {
  int i = 0;
  for (const command_entry* e = command_table; e->name[0]; ++e, ++i)
    out_print(st, "%s%-38s", i % 2 == 0 ? "\n" : "", e->name);
  // From the keyboard, wait for the key that will begin the next command
  // line, without taking it.
  if (input_is_keyboard(st) && st.streams && !st.streams->con().line_mode()) st.streams->con().wait_for_key();
  out_print(st, "\n");
  return 1;
}

int echo_command(quorbian_state& st, std::string_view rest) {
  std::string text(rest);
  out_print(st, "%s", text.c_str());
  return 1;
}

int input_command(quorbian_state& st, std::string_view rest) { return st.streams->input(rest); }
int output_command(quorbian_state& st, std::string_view rest) { return st.streams->output(rest); }
int log_command(quorbian_state& st, std::string_view rest) { return st.streams->log(rest); }
int pause_command(quorbian_state& st, std::string_view) { return st.streams->pause(); }
int system_command(quorbian_state& st, std::string_view rest) { return st.streams->system(rest); }

int screen_command(quorbian_state& st, std::string_view) {
  st.streams->draw_screen();
  return 1;
}

int quit_command(quorbian_state& st, std::string_view) {
  cmd_print(st, "Quit QUORBIAN         - ALL UNSAVED DATA WILL BE LOST -  \nSure?  ");
  std::string answer;
  read_line(st, answer);
  size_t first = answer.find_first_not_of(" \t");
  if (first == std::string::npos || (answer[first] != 'Y' && answer[first] != 'y')) return 1;
  console& con = st.streams->con();
  con.screen.clear();
  con.screen.set_cursor(0, 0);
  con.refresh();
  st.streams->end_program(0);  // Quit is a normal end, whatever went before
}
