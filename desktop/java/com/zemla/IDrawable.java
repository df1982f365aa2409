package com.zemla;

/** Marks a view that shows the engine's image. The engine asks only whether it was given one. */
public interface IDrawable {}
