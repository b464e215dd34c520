// The pregnancy care step: the five care tasks of the tool list (music, five meals, a fruit
// juice, medicine, blood pressure), the popup with its three boxes, the child kind that the
// meals decide, and the win popup that leads on to step 3.
#pragma once
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "ui/Screen.h"

class GameStep2 : public ui::Screen<GameStep2> {
public:
    GameStep2();
    void Update(rt::Event& e) override;

    // The child kind of the meals left in the boy, girl and twin lists; r is the draw from
    // 1 to 10 that settles ties.
    static std::string decideChildKind(size_t boy, size_t girl, size_t twin, int r);

    void onClickBahan();           // the juice box stands on a stage's first frame: its oCol target takes clicks

    // The step's state; each field takes its start value when the screen is created.
    bool selesaiStage = false;     // all five tasks are done
    int counterSelesai = 0;        // updates since selesaiStage
    bool bukaLagu = false;         // the music box was just opened and song 1 is pending
    int counterLagu = 0;           // updates since the music box opened
    int laguNow = 1;               // current song, 1 to 3
    bool cekDarah = false;         // the blood-pressure count runs
    int angkaAtas = 0, angkaBawah = 0;
    bool cekmakan = false;         // the fifth meal was eaten; waiting to close the meal box
    int countermakan = 0;
    bool cekminum = false;         // the last juice stage runs; waiting for the juice to be ready
    bool slsminnum = false;        // the mother drinks
    int counterminum = 0;
    bool slsobat = false;          // the mother takes the medicine
    int counterobat = 0;
    int frameNow = 0;              // juice stage whose click target was registered last
    int jalanAnim = 0;             // right fruits so far (0 to 3)
    std::vector<int> arrBoy, arrGirl, arrTwin;   // the working meal lists

private:
    void refillMealLists();
    bool momIdles() const;
    bool takesTool(rt::MovieClip& tool) const;
    void onToolClick(rt::MovieClip& tool);
    // The music box (rows oKnLagu / oNextLagu, oKrLagu / oPrevLagu, oPlayLagu, oPauseLagu,
    // oCloseStSatu), only while it is open.
    void startMusic();
    bool boxOpen(int n) const;     // the popup shows box n, and is not closing
    bool musicBoxOpen() const;
    void changeSong(int song);
    void nextSong();               // songs 1 to 3 in a ring
    void prevSong();
    void playSong();               // resumes where the pause left the song
    void pauseSong();
    void closeMusic();             // completes task 1, back to the menu music
    // The meal box (rows oMakan1..10, bHintMakan, bCloseHintMakan, oClosePopMakan).
    void startMeals();
    bool mealBarOpen() const;      // the bar is not full
    bool takesMeal() const;
    void mamaMakan(int n);
    void openHintMakan();
    void closeHintMakan();
    void cekPopMakan();            // closes early, the meals start over
    void completeMeals();
    // The juice box (rows oBuah1..8, oCloseStMinum).
    void startJuice();
    void mamaMinum(int n);
    void onJuiceStage();
    bool juiceStays() const;
    void cekPopMinum();
    void startDrinking();
    void startMedicine();
    void startBloodPressure();
    void onMeasure();
    void countBloodPressure();
    void onLeaveEarly();
    void finishTask(int n);        // tick n shown, overlay n hidden, the bar 20 frames on
};
