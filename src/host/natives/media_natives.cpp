#include "foundation/jni/java_text.h"
#include "host/natives/native_row.h"
#include "host/natives/native_tables.h"
#include "player/media_player_shell.h"

namespace {

void nInitMediaPlayerLib(JNIEnv* env, jstring path) { initMediaPlayerLib(CnvJstringToChar(env, path).get()); }

}  // namespace

NativeTable GetMediaPlayerShellMethods() {
    static const JNINativeMethod rows[] = {
        nativeRow<nInitMediaPlayerLib>("initMediaPlayerLib", "(Ljava/lang/String;)V"),
    };
    return rows;
}
