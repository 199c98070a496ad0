// Saves the two sets of settings and layout in turn, as fast as it can, until it is killed. The crash
// test starts it, kills it at a random moment and reads what it left.
#include "platform/preference_store.h"
#include "saved_state_sets.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preference_saver <preferences.json>\n");
        return 2;
    }
    // Reading the file is the start the crash test checks; a file left by the last kill is read here.
    quenlor::platform::PreferenceStore store(QString::fromLocal8Bit(argv[1]));
    store.setInt(quenlor::PanelLayoutPrefs::versionKey(), quenlor::PanelLayoutPrefs::kLayoutVersion);
    const quenlor::test::SavedStateSet sets[2] = {quenlor::test::savedStateSet(0),
                                                  quenlor::test::savedStateSet(1)};
    for (unsigned long round = 0;; ++round) {
        quenlor::test::saveStateSet(store, sets[round % 2]);
        if (round == 1) {
            // Both sets are on disk once; from here on every kill lands between or inside saves.
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
