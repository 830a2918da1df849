"""Rewrites every generated SVG (and the dragon's skeleton) from the generators in this folder."""
import backgrounds
import dialogs
import dragon
import menu
import ui_buttons
import ui_flags
import ui_game
import ui_icons

if __name__ == "__main__":
    for generator in (ui_buttons, ui_icons, ui_flags, ui_game, menu, dialogs, backgrounds, dragon):
        generator.main()
