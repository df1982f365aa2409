package android.view;

/** Stands for a window's surface. The engine asks only whether it was given one. */
public class Surface {}
