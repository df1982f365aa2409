#include "host/load_movie_info.h"

#include "action/classes/movie_clip_class.h"

void CLoadMovieInfo::markTarget(bool pending) const {
    if (request->target) request->target->pendingLoad = pending;
}
