/*
 * Turns a load request into a clip definition and puts it into the target. ddPlayer_loadMovie
 * checks the request, charges the script turn, cancels the target's earlier load and then reads
 * the file at once or in a task. Both ways build the definition with ddPlayer_loadFileAsClip and
 * hand it to ddDrawClip_doLoadMovie. Absent files can go to the download queue, and delayed
 * requests to the timer's queue. Whatever outlives a call works on a copy of the request.
 */
#include "player/clip_loader.h"

#include "action/classes/movie_clip_class.h"
#include "action/script_turn.h"
#include "action/task_manager.h"
#include "foundation/ascii.h"
#include "foundation/file_io.h"
#include "foundation/movie_path.h"
#include "foundation/task.h"
#include "graphics/decoder.h"
#include "player/characters/movie_clip.h"
#include "player/characters/video_character.h"
#include "player/display/draw_clip.h"
#include "player/image_clip.h"
#include "player/player.h"

namespace {

/// What asking the host for a file costs a turn, whatever comes of it.
constexpr size_t kStepsPerLoad = 2000;
/// The id under which ddPlayer_placeImageShape finds what it shows.
constexpr uint16_t kShownCharacter = 2;

MovieClipPtr movieClipOf(std::span<const uint8_t> bytes) {
    const ReaderPtr reader = dd_newBufferReader(bytes);
    // Any result but 0 means failure, and a partly read clip is dropped with the reader.
    if (readMovie(reader.get()) != 0) return nullptr;
    MovieClipPtr definition = std::move(reader->playClip);
    // Milliseconds per frame: a rate of 25 gives 40.
    definition->frameInterval = saturate<int>(1000.0F / ddReader_getFrameRate(reader.get()));
    definition->kind = ClipKind::Movie;
    return definition;
}

MovieClipPtr imageClipOf(std::span<const uint8_t> bytes) {
    ImagePtr image = CDecoder::DecodeBuffer(bytes);
    if (!image) return nullptr;
    MovieClipPtr definition = dd_newMovieClip(nullptr);
    ddPlayer_getShapeByImage(definition.get(), std::move(image));
    definition->kind = ClipKind::Image;
    return definition;
}

MovieClipPtr videoClipOf(const char* path) {
    if (!path) return nullptr;
    MovieClipPtr definition = dd_newMovieClip(nullptr);
    definition->headerFrameCount = ddMovieClip::kVideoFrameCount;
    definition->framesRead = 1;
    definition->width = definition->height = 1;
    // The character must be registered under this id before the next call, which looks it up to
    // place it.
    ddMovieClip_addCharacter(definition.get(), kShownCharacter, dd_newVideoCharacter(path));
    ddPlayer_placeImageShape(definition.get());
    return definition;
}

size_t stepsSpentOn(const ddMovieClip* definition) {
    if (!definition) return kStepsPerUnmeasuredLoad;
    const bool isImage = definition->kind == ClipKind::Image;
    // Only images are measured by area as well: 100 by 50 pixels add 5000 to the byte count before
    // the division.
    const size_t pixels = isImage ? wholePixel(definition->width) * wholePixel(definition->height) : 0;
    return (pixels + definition->bytesTotal) / ScriptTurn::kBytesPerStep;
}

/// Runs on the task's thread. The request stays in the list: its weak links may be touched only under the engine lock.
void ddPlayer_loadClipTaskRun(TaskValue* in, TaskValue* out) {
    // Parameters come off in reverse order: the file was pushed last. What remains, the request,
    // is passed on before the definition is pushed on top of it.
    auto file = in->PopParam<FileIO>();
    *out << *in;
    out->PushParam(ddPlayer_loadFileAsClip(file));
}

void ddPlayer_loadClipTaskEnd(TaskValue* out, bool success) {
    // Both values are popped in reverse order of pushing. The player or the target may have gone
    // while the task ran, so the request's links are tested before use.
    const auto definition = out->PopParam<MovieClipPtr>();
    const auto request = out->PopParam<LoadRequestPtr>();
    if (!success || !definition || !request->player || !request->target) return;
    const BusyScope busy(request->player.get());
    ddDrawClip_doLoadMovie(request->player.get(), definition, request->target.get());
}

bool ddPlayer_startLoadClipTask(FileIO file, const _ddLoadMCInfo* request) {
    CAsyTaskManager* manager = scriptTaskManager();
    // At the limit of live tasks the load is refused, not queued, and the caller reports
    // Unreadable.
    if (!manager || manager->Count() >= limits::kLiveTasks) return false;
    TaskValue parameters;
    parameters.PushParam(ddActionMovieClip_newLoadMCInfo_copy(request));
    parameters.PushParam(std::move(file));
    Task* task = manager->CreateTask();
    if (!task->StartTask(ddPlayer_loadClipTaskRun, ddPlayer_loadClipTaskEnd, &parameters)) {
        // A task that did not start is released here and never becomes the target's loadTask.
        task->Release();
        return false;
    }
    request->target->loadTask = task;
    return true;
}

void enqueue(MLoadQueue* queue, const _ddLoadMCInfo* request) {
    // Without a queue the request is dropped silently.
    if (queue) queue->Enqueue(ddActionMovieClip_newLoadMCInfo_copy(request));
}

}  // namespace

MovieClipPtr ddPlayer_loadFileAsClip(FileIO& file) {
    switch (file.Type()) {
        case FileType::kMovie: return movieClipOf(file.ReadFile());
        case FileType::kImage: return imageClipOf(file.ReadFile());
        // A video is not read here; its definition only needs the path.
        case FileType::kVideo: return videoClipOf(file.GetWholePath().get());
        case FileType::kOther: break;
    }
    return nullptr;
}

LoadResult ddPlayer_loadMovie(_ddLoadMCInfo* request, bool allowDownload) {
    _ddPlayer* player = request->player.get();
    const Ref<_ddActionMovieClip> target = request->target.get();
    if (!player || !target || !target->clip) return LoadResult::NoTarget;
    // The word "null" in any case counts as no address, like an empty one.
    if (request->url.empty() || request->targetName.empty() || equalsIgnoreCase(request->url, "null")) {
        return LoadResult::NoName;
    }
    const BusyScope busy(player);
    // Charged before any file access. A turn that cannot pay leaves the target's running load
    // alone too.
    if (!ScriptTurn::charge(kStepsPerLoad)) return LoadResult::Unreadable;
    // Otherwise the earlier load could finish later and replace the content of this one.
    if (target->loadTask) target->loadTask->Cancel();

    request->localPath = request->url;
    FileIO file(request->url);
    const bool present = file.IsHave();
    // The host may have run a script meanwhile.
    if (!target->clip) return LoadResult::NoTarget;
    // Set only for a file that is present and loaded within this call; a load in a task clears it.
    target->clip->onLoadPending = present && !request->async;
    if (!present) {
        // The result is Absent even when a download has been queued.
        if (allowDownload) enqueue(gLoadQueues.downloads, request);
        return LoadResult::Absent;
    }
    if (request->async) {
        return ddPlayer_startLoadClipTask(std::move(file), request) ? LoadResult::Done : LoadResult::Unreadable;
    }
    const MovieClipPtr definition = ddPlayer_loadFileAsClip(file);
    if (definition) ddDrawClip_doLoadMovie(player, definition, target.get());
    // Charged afterwards, because the cost depends on the finished clip. A failed load pays the
    // flat kStepsPerUnmeasuredLoad.
    ScriptTurn::charge(stepsSpentOn(definition.get()));
    return definition ? LoadResult::Done : LoadResult::Unreadable;
}

void ddPlayer_loadMovieAfter(_ddLoadMCInfo* request, int32_t delay) {
    if (delay == 0) {
        ddPlayer_loadMovie(request, true);
        return;
    }
    // Must be set before enqueue, which copies the request. With a delay of 0 the load has already
    // run above, and its result is discarded.
    request->delay = delay;
    enqueue(gLoadQueues.delayed, request);
}

std::string ddPlayer_getWholePath(std::string_view relative) { return joinedToRoot(relative); }
