// The outline of a stroke with round ends and corners.
#pragma once

class Rasterizer;
class SkPath;

/// Adds edges that wind at least once around every point within `radius` of the path.
void traceStroke(const SkPath& path, float radius, Rasterizer& rasterizer);
