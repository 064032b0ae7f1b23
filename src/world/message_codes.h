#pragma once

#include <cstdint>

#include "world/message.h"

// Every message code the game posts or handles, named once. The four
// characters stay what they are (saved traces and the tests read them);
// the code uses the names.
namespace kestrova::code {

// The application and its file panels.
inline constexpr uint32_t save_chosen = four_cc("SAVE");  // the save panel's path
inline constexpr uint32_t load_chosen = four_cc("_RRC");  // the load panel's file
inline constexpr uint32_t key_down = four_cc("_KYD");
inline constexpr uint32_t editor_closed = four_cc("edcl");
inline constexpr uint32_t editor_left = four_cc("edmn");  // to the main window, at once

// The main window: its menus.
inline constexpr uint32_t new_game = four_cc("gmrs");
inline constexpr uint32_t load_game = four_cc("load");
inline constexpr uint32_t save_game = four_cc("save");
inline constexpr uint32_t game_speed = four_cc("drat");
inline constexpr uint32_t edit_game = four_cc("gedt");
inline constexpr uint32_t pause = four_cc("paus");
inline constexpr uint32_t quit = four_cc("quit");
inline constexpr uint32_t level_easy = four_cc("lvea");
inline constexpr uint32_t level_normal = four_cc("lvnm");
inline constexpr uint32_t level_hard = four_cc("lvhd");
inline constexpr uint32_t level_too_hard = four_cc("lvth");
inline constexpr uint32_t scenario_settings = four_cc("mnsc");
inline constexpr uint32_t paint_mode = four_cc("mnpt");
// The editor's key for the brush: paint the selected country.
inline constexpr uint32_t paint_selected = four_cc("pnsl");
inline constexpr uint32_t edit_politics = four_cc("polt");
inline constexpr uint32_t refresh_map = four_cc("refr");
inline constexpr uint32_t log_resistance = four_cc("lgim");
inline constexpr uint32_t autosave = four_cc("atsv");
inline constexpr uint32_t documentation = four_cc("mdoc");
inline constexpr uint32_t about = four_cc("abou");

// The main window: what other windows and the rules ask of it.
inline constexpr uint32_t draw_info = four_cc("dwif");        // the panel again
inline constexpr uint32_t draw_country = four_cc("dwct");     // the selected country's zone
inline constexpr uint32_t show_select = four_cc("shsl");      // the outline follows the selection
inline constexpr uint32_t zone_changed = four_cc("mprc");     // with the rectangle "zone"
inline constexpr uint32_t palette_changed = four_cc("mpal");  // the whole map in new colours
inline constexpr uint32_t redraw_map = four_cc("rdme");
inline constexpr uint32_t next_country = four_cc("ctnx");
inline constexpr uint32_t previous_country = four_cc("ctpv");
inline constexpr uint32_t buy_troops = four_cc("buyt");
inline constexpr uint32_t orders = four_cc("btor");

// The send and buy dialogs.
inline constexpr uint32_t send_agreed = four_cc("agre");
inline constexpr uint32_t cancel = four_cc("canc");
inline constexpr uint32_t fill_in = four_cc("setp");
inline constexpr uint32_t reset_amounts = four_cc("setm");
inline constexpr uint32_t buy_agreed = four_cc("buya");
inline constexpr uint32_t buy_cancelled = four_cc("buyc");
inline constexpr uint32_t update_total = four_cc("upda");

// The orders, speed, colour and start dialogs.
inline constexpr uint32_t tax_changed = four_cc("taxc");
inline constexpr uint32_t temperature_changed = four_cc("tmpc");
inline constexpr uint32_t rainfall_changed = four_cc("wthc");
inline constexpr uint32_t speed_changed = four_cc("spdc");
inline constexpr uint32_t group_colour_changed = four_cc("grpc");
inline constexpr uint32_t start_button = four_cc("btdn");

// The country editor.
inline constexpr uint32_t edit_update = four_cc("edup");
inline constexpr uint32_t country_picked = four_cc("ctsl");
inline constexpr uint32_t select_edited = four_cc("sded");  // a map click in select mode
inline constexpr uint32_t next_edited = four_cc("btnx");
inline constexpr uint32_t previous_edited = four_cc("btpv");
inline constexpr uint32_t add_group = four_cc("adgr");
inline constexpr uint32_t delete_group = four_cc("degr");
inline constexpr uint32_t edit_group = four_cc("edtr");
inline constexpr uint32_t generate_army = four_cc("gnar");
inline constexpr uint32_t set_group_list = four_cc("stls");

// The group editor.
inline constexpr uint32_t set_group_edit = four_cc("sged");
inline constexpr uint32_t group_politic_picked = four_cc("grup");
inline constexpr uint32_t group_colour_control = four_cc("gcch");
inline constexpr uint32_t load_flag = four_cc("flgl");
inline constexpr uint32_t flag_chosen = four_cc("flgc");
inline constexpr uint32_t add_politic = four_cc("adpl");
inline constexpr uint32_t delete_politic = four_cc("depl");
inline constexpr uint32_t edit_politic = four_cc("edpl");
// The player pop-up: the computer, then players 1 to 8.
inline constexpr uint32_t player_codes[9] = {four_cc("stcp"), four_cc("stp1"), four_cc("stp2"),
                                             four_cc("stp3"), four_cc("stp4"), four_cc("stp5"),
                                             four_cc("stp6"), four_cc("stp7"), four_cc("stp8")};
inline constexpr uint32_t set_politics_list = four_cc("sple");

// The politic editor.
inline constexpr uint32_t set_politic_edit = four_cc("spet");
inline constexpr uint32_t update_politic = four_cc("upet");
inline constexpr uint32_t politic_renamed = four_cc("uprl");
inline constexpr uint32_t relation_enemy = four_cc("bcen");
inline constexpr uint32_t relation_friend = four_cc("bcfr");
inline constexpr uint32_t relation_neutral = four_cc("bcnt");

// A saved game's archives.
inline constexpr uint32_t game_archive = four_cc("KVgm");
inline constexpr uint32_t country_archive = four_cc("Ctry");
inline constexpr uint32_t group_archive = four_cc("Grup");
inline constexpr uint32_t politic_archive = four_cc("Polc");
inline constexpr uint32_t picture_archive = four_cc("bits");
inline constexpr uint32_t seat_archive = four_cc("Seat");

}  // namespace kestrova::code
