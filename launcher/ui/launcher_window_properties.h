// The public properties of the launcher window by kind; each X(Type, name) becomes the accessors
// get_<name> and, for what the logic may write, set_<name> (launcher_window.h), all bound to the
// markup property of the same name.
#pragma once

// Values held by the markup that the launcher logic sets, and reads back where a control edits
// them (the check boxes, the choosers' rows, the dead zone, the tab, the views' own state).
#define ZV1_WINDOW_VALUE_PROPERTIES(X)                                                          \
  X(std::string, game_directory)                                                                \
  X(int32_t, installation_index)                                                                \
  X(bool, has_installations)                                                                    \
  X(bool, path_valid)                                                                           \
  X(bool, picker_error)                                                                         \
  X(LauncherMessage, status)                                                                    \
  X(std::string, status_detail)                                                                 \
  X(bool, dos_data)                                                                             \
  X(bool, towns_data)                                                                           \
  X(bool, german_text)                                                                          \
  X(bool, nrv_demo)                                                                             \
  X(bool, nrv_credits)                                                                          \
  X(bool, dw1_data)                                                                             \
  X(bool, dw2_data)                                                                             \
  X(bool, dw15_data)                                                                            \
  X(int32_t, language_index)                                                                    \
  X(int32_t, music_device)                                                                      \
  X(int32_t, sound_device)                                                                      \
  X(int32_t, music_index)                                                                       \
  X(int32_t, sound_index)                                                                       \
  X(bool, music_available)                                                                      \
  X(bool, mt32_roms_set)                                                                        \
  X(bool, mt32_ready)                                                                           \
  X(std::string, mt32_detail)                                                                   \
  X(int32_t, flight_fps_halves)                                                                 \
  X(int32_t, custom_flight_fps_halves)                                                          \
  X(std::string, custom_flight_fps)                                                             \
  X(bool, start_fullscreen)                                                                     \
  X(bool, enhanced_renderer)                                                                    \
  X(bool, ega_dither)                                                                           \
  X(bool, hires_hud_fonts)                                                                      \
  X(bool, frame_interpolation)                                                                  \
  X(bool, autosave)                                                                             \
  X(bool, cockpitless_view)                                                                     \
  X(bool, cheat_mode)                                                                           \
  X(int32_t, joystick_mode_index)                                                               \
  X(int32_t, joystick_axes_index)                                                               \
  X(int32_t, joystick_source_index)                                                             \
  X(float, joystick_dead_zone)                                                                  \
  X(bool, joystick_rumble)                                                                      \
  X(bool, joystick_mouse_turning)                                                               \
  X(bool, gyro_aiming)                                                                          \
  X(int32_t, pad_slot)                                                                          \
  X(bool, apple_keys)                                                                           \
  X(int32_t, calibration_device)                                                                \
  X(bool, calibration_connected)                                                                \
  X(bool, calibration_stored)                                                                   \
  X(CalibrationStep, calibration_step)                                                          \
  X(CalibrationMessage, calibration_message)                                                    \
  X(std::string, calibration_message_detail)                                                    \
  X(int32_t, page)                                                                              \
  X(int32_t, settings_tab)

// Records the logic sets: the window keeps them and passes a change on only when the new value
// differs from the one it holds.
#define ZV1_WINDOW_RECORD_PROPERTIES(X) \
  X(PadDevice, pad_device)              \
  X(StickView, calibration_stick)

// Lists the logic sets as shared models and edits in place; X(row type, name).
#define ZV1_WINDOW_MODEL_PROPERTIES(X)        \
  X(std::string, installations)               \
  X(int32_t, pad_codes)                       \
  X(int32_t, steam_deck_codes)                \
  X(int32_t, steam_controller_codes)          \
  X(bool, pad_held)                           \
  X(int32_t, pad_axis_kinds)                  \
  X(float, pad_axis_values)                   \
  X(std::string, pad_devices)                 \
  X(std::string, calibration_devices)         \
  X(Model<InputBinding>, keyboard_bindings)   \
  X(Model<InputBinding>, nrv_bindings)

// Values the window computes; the logic only reads them.
#define ZV1_WINDOW_OUTPUT_PROPERTIES(X)             \
  X(std::string, installation_prompt)              \
  X(std::string, status_text)                      \
  X(std::string, voice_label)                      \
  X(bool, mt32_chosen)                             \
  X(bool, calibration_available)                   \
  X(bool, controls_available)                      \
  X(int32_t, controls_game)                        \
  X(int32_t, max_bindings)                         \
  X(std::vector<std::string>, language_choices)    \
  X(std::vector<std::string>, music_choices)       \
  X(std::vector<std::string>, speed_choices)
