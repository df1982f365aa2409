package com.quillby.desktop;

import com.zemla.IDrawable;

/** Where a movie's frames go. The draw thread tells it of them. */
public interface View extends IDrawable {
    /** Gives the engine a drawing target, once the movie is loaded at this size. */
    void attach(int width, int height);

    /** The rectangle that has changed, in pixels. All zeros stand for the whole picture. */
    void frameDrawn(int left, int top, int right, int bottom);

    void movieEnded();
}
