// Writes the movies that the Java tests play: make_test_movies FOLDER TONE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/action_builder.h"
#include "support/movie_builder.h"

using namespace script;
using namespace swf;

namespace {

constexpr double kFrameRate = 50;
constexpr int kMostArguments = 7;

/// Hands the values to the host's service of that name.
Expr report(const Expr& service, const Exprs& values) { return call("lazyLoad", {service, array(values)}); }

/// Reports its arguments as "heard"; those that it was not given are undefined.
Expr listener() {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g"};
    Exprs values;
    for (const std::string& name : names) values.push_back(var(name));
    return function(names, report("heard", values));
}

/// Calls the global function `name` with the array `given`, where "<listener>" stands for a listener.
ActionBuilder invoke() {
    const Expr given = var("given");
    ActionBuilder body = forLoop("i", 0, given["length"],
                                 when(strictEquals(given[var("i")], "<listener>"), given.set(var("i"), listener())));
    Exprs arguments;
    for (int count = 0; count <= kMostArguments; ++count) {
        body.append(when(given["length"] == count, report("result", {call(var("name"), arguments)})));
        arguments.push_back(given[count]);
    }
    return body;
}

ActionBuilder command(const char* name, const std::vector<std::string>& parameters, const ActionBuilder& body) {
    return call("registerCallBackFunction", {name, function(parameters, body)});
}

/// Does what the host tells it to. It shows a red box at (10, 10) and a half transparent blue one at (10, 60), each 20
/// pixels wide. A press on the red one moves it to where the host's service "pressed" says.
MovieBuilder remote() {
    MovieBuilder movie(100, 100, kFrameRate);
    const Expr root = var("_root");
    const Expr box = root["box"];
    const Expr value = var("value");
    movie.place(1, movie.sprite(movie.box(kRed, 20, 20)), {.name = "box", .matrix = at(10, 10)});
    movie.place(2, movie.box(0x800000FF, {10, 60, 20, 20}));
    movie.script(ActionBuilder{
        box.set("onPress", function({}, box.set("_x", report("pressed", {box["_x"]})))),
        command("invoke", {"name", "given"}, invoke()),
        command("inspect", {"value"}, report("result", {typeOf(value), value})),
        command("loadIntoBox", {"path", "url"}, box.call("loadMovie", {var("path"), 0, 0, 0, var("url")})),
        command("write", {"path"},
                {local("file", construct("File")), var("file").call("open", {var("path")}),
                 report("result", {var("file").call("write", {"written"})})}),
        command("listenToSensor", {"channel"},
                {root.set("sensor", construct("Sensor", {var("channel")})),
                 report("result", {root["sensor"].call("startListen", {listener()})})}),
        set("keys", object({{"onKeyDown", function({}, report("key", {var("Key").call("getCode")}))}})),
        var("Key").call("addListener", {var("keys")}),
        report("started", {}),
        stop(),
    });
    return movie;
}

/// All green. A press on it brings back the movie that was set aside.
MovieBuilder green() {
    MovieBuilder movie(100, 100, kFrameRate);
    movie.place(1, movie.button(movie.box(kGreen, 100, 100), ActionBuilder(call("resumeMovie", {0}))));
    return movie;
}

/// Sound and nothing else: the MP3 file TONE, from the first frame on.
MovieBuilder audio(const std::string& tone) {
    std::ifstream file(tone, std::ios::binary);
    const Bytes data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (data.empty()) throw std::runtime_error("cannot read " + tone);
    MovieBuilder movie(100, 100, kFrameRate);
    movie.startSound(movie.sound(data));
    movie.showFrame(25);
    return movie;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: make_test_movies FOLDER TONE");
    const std::string folder = argv[1];
    remote().save(folder + "/remote.swf");
    green().save(folder + "/green.swf", Packing::Compressed);
    audio(argv[2]).save(folder + "/audio.swf");
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_movies: %s\n", error.what());
    return 1;
}
