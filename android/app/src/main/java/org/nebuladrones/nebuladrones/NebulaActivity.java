package org.nebuladrones.nebuladrones;

import org.libsdl.app.SDLActivity;

/**
 * The game's one activity. SDL's activity creates the surface, forwards touches, keys and
 * the app's life cycle, and runs SDL_main from libmain.so on a thread of its own.
 */
public class NebulaActivity extends SDLActivity {
    /** Loaded in this order: each library finds the ones before it. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "main"};
    }
}
