// Input chosen by the seed, a tick at a time; aimed clicks pick among the named clips that
// take the pointer, so the walk gets past buttons a random point would rarely find.
#include "monkey/Monkey.h"

#include <malloc.h>

#include <fstream>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEST_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NEST_MONKEY_ASAN 1
#endif
// A compiler whose sanitizer ships no allocator header reports the heap through mallinfo2.
#if defined(NEST_MONKEY_ASAN) && !__has_include(<sanitizer/allocator_interface.h>)
#undef NEST_MONKEY_ASAN
#endif
#ifdef NEST_MONKEY_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "shell/Main.h"

namespace {

void collect(rt::DisplayObject* o, std::vector<rt::DisplayObject*>& aimable, size_t& count) {
    ++count;
    if (!o->visible()) return;
    if (o->mouseEnabled() && !o->name().empty()) aimable.push_back(o);
    auto* clip = dynamic_cast<rt::MovieClip*>(o);
    if (!clip) return;
    for (int i = 0; i < clip->numChildren(); ++i)
        if (rt::DisplayObject* c = clip->getChildAt(i)) {
            if (clip->mouseChildren()) collect(c, aimable, count);
            else {
                std::vector<rt::DisplayObject*> ignored;
                collect(c, ignored, count);
            }
        }
}

}  // namespace

long Monkey::residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

long Monkey::heapInUseKb() {
#ifdef NEST_MONKEY_ASAN
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
#endif
}

const std::vector<std::string>& Monkey::windowNames() {
    static const std::vector<std::string> names{"Preloader", "MainMenu", "Confirmation", "Task", "GameStep1", "GameStep2",
                                                "GameStep3", "GameStep4", "Ending", "Bestiary"};
    return names;
}

Monkey::Monkey(HeadlessRunner& runner, uint64_t seed) : m_runner(runner), m_random(seed) {}

std::string Monkey::liveWindow() const {
    Main* main = m_runner.session().main();
    if (!main) return {};
    std::string found;
    for (const std::string& name : windowNames())
        if (name != "Confirmation" && main->window(name)) found = name;
    return found;
}

void Monkey::aimAtSomething() {
    std::vector<rt::DisplayObject*> aimable;
    size_t count = 0;
    collect(&m_runner.session().stage().root(), aimable, count);
    if (aimable.empty()) return;
    rt::DisplayObject* target = aimable[m_random() % aimable.size()];
    std::optional<rt::Point> p = m_runner.hitPoint(target);
    if (!p) return;
    rt::Stage& stage = m_runner.session().stage();
    m_x = p->x;
    m_y = p->y;
    stage.pointerMove(m_x, m_y);
    stage.pointerDown(m_x, m_y);
    stage.pointerUp(m_x, m_y);
    m_pressed = false;
    ++m_figures.aimedClicks;
}

void Monkey::tickOnce() {
    rt::Stage& stage = m_runner.session().stage();
    const unsigned roll = unsigned(m_random() % 100);
    // Mostly moves and waiting, as a player's hand is; presses and releases come apart
    // too, so drags and releases outside their press are played as well.
    if (roll < 30) {
        m_x = std::clamp(m_x + double(int(m_random() % 161) - 80), -20.0, 820.0);
        m_y = std::clamp(m_y + double(int(m_random() % 161) - 80), -20.0, 620.0);
        if (m_random() % 8 == 0) {  // a jump anywhere
            m_x = double(m_random() % 800);
            m_y = double(m_random() % 600);
        }
        stage.pointerMove(m_x, m_y);
        ++m_figures.moves;
    } else if (roll < 38) {
        stage.pointerDown(m_x, m_y);
        m_pressed = true;
        ++m_figures.presses;
    } else if (roll < 46) {
        stage.pointerUp(m_x, m_y);
        m_pressed = false;
        ++m_figures.releases;
    } else if (roll < 52) {
        aimAtSomething();
    } else if (roll < 57) {
        // The keyboard's keys among the pointer's: the ring walks, presses, carries tools.
        static const rt::KeyPress keys[] = {{rt::Key::Tab}, {rt::Key::Tab, true}, {rt::Key::Enter}, {rt::Key::Space},
                                            {rt::Key::Left}, {rt::Key::Right}, {rt::Key::Up}, {rt::Key::Down}};
        stage.keyDown(keys[m_random() % std::size(keys)]);
        ++m_figures.keys;
    }
    m_runner.ticks(1);
    ++m_figures.ticks;
    if (const std::string w = liveWindow(); !w.empty()) m_figures.windowsSeen.insert(w);
    if (m_figures.ticks % 1000 == 0) sample();
}

void Monkey::sample() {
    std::vector<rt::DisplayObject*> aimable;
    m_figures.objects = 0;
    collect(&m_runner.session().stage().root(), aimable, m_figures.objects);
    m_figures.peakObjects = std::max(m_figures.peakObjects, m_figures.objects);
    m_figures.rssKb = residentKb();
    m_figures.peakRssKb = std::max(m_figures.peakRssKb, m_figures.rssKb);
    m_figures.heapKb = heapInUseKb();
    if (m_figures.ticks == 1000) m_figures.firstRssKb = m_figures.rssKb, m_figures.heapKbAt1000 = m_figures.heapKb;
    if (m_figures.ticks == 10000) m_figures.rssKbAt10k = m_figures.rssKb, m_figures.heapKbAt10k = m_figures.heapKb;
}

void Monkey::walk(long ticks) {
    for (long i = 0; i < ticks; ++i) tickOnce();
}

void Monkey::visit(const std::string& window, long ticks) {
    Main* main = m_runner.session().main();
    if (!main) return;
    if (window == "Confirmation") {
        main->ShowWindow(window);
        walk(ticks);
        main->KillWindow(window);
        return;
    }
    const std::string from = liveWindow();
    if (from == window) {
        walk(ticks);
        return;
    }
    main->changeWindowFromTo(from, window);
    // The fade takes its own time (and random input may start another change meanwhile):
    // the walk on the window counts from when it is there.
    for (int i = 0; i < MaxFadeTicks && !main->window(window); ++i) tickOnce();
    walk(ticks);
}

void Monkey::visitEveryWindow(long ticksEach) {
    for (const std::string& name : windowNames()) visit(name, ticksEach);
}
