/*
 * Drives a run from checkpoint to checkpoint. start() calls ResetRace, which rebuilds track, car
 * and display for one checkpoint, and then RetryStartRace, which plays the intro. At the first
 * checkpoint the run waits for StartRace; a respawn further on already has its mission step set.
 * update moves the clock and the nitro gauge only while Config::MissionStep and Config::Step are
 * both in-game. GetCheckpoint pays out and moves CurrentCheck and LastCheck on, or at the last
 * checkpoint calls WinMission.
 */
#include "game/missions/MissionKrank.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/core/PrefKeys.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/GateAnimator.h"
#include "game/missions/ManageMission.h"
#include "game/missions/RunLinks.h"

#include <algorithm>

namespace {
const sky::Color kRed{1, 0, 0, 1};
const sky::Color kGreen{0, 1, 0, 1};

void hideControls() {
    if (auto* ctl = Config::AllControl.get()) ctl->setActive(false);
}
} // namespace

// The stored choice is clamped into range, so -3 gives "music/music0". Choice 1 gives an empty
// string, which makes awake leave the clip alone.
std::string MissionKrank::musicResourceFor(int storedChoice) {
    const int m = std::clamp(storedChoice, 0, PrefKeys::kMusicCarCount - 1);
    return m == 1 ? std::string() : "music/music" + std::to_string(m);
}

void MissionKrank::awake() {
    InOneGO = true;
    RS = 0;
    Config::MyKrank = this;
    if (ResetPreferences) PrefKeys::eraseAll();
    Config::PlayerControl = Config::DEBUG ? startPlayerControl : Config::PlayerControlEnum::Character;

    // invoke finds these methods by name, so each string must match the one passed in StartRace,
    // RetryStartRace or GetCheckpoint.
    bindMethod("OpenBarrier", [this] { OpenBarrier(); });
    bindMethod("ShowControl", [this] { ShowControl(); });
    bindMethod("AddCoins", [this] { AddCoins(); });

    const std::string music = musicResourceFor(PrefKeys::musiccar.get());
    if (!music.empty() && audioBackground && sky::Resources::has(music)) {
        // Music prefabs are an object carrying the clip on its sound source.
        if (sky::GameObject* holder = sky::Resources::instantiate(music)) {
            if (auto* src = holder->getComponent<sky::AudioSource>()) audioBackground->clip = src->clip;
            sky::GameObject::destroyImmediate(holder);
        }
    }
}

void MissionKrank::start() {
    // ResetRace must come first: it sets InOneGO, which RetryStartRace branches on, it spawns the
    // character told to get in, and its cancelInvoke would drop the ShowControl call that
    // RetryStartRace schedules.
    ResetRace(Config::DEBUG ? CPSpawnCarPos : 1);
    RetryStartRace();
}

CheckpointKrank* MissionKrank::checkpoint(int cp) const {
    if (cp < 1 || cp > int(allCheckpoint.size())) return nullptr;
    return allCheckpoint[size_t(cp - 1)].get();
}

void MissionKrank::ResetRace(int spawnCP) {
    // The smaller count wins: with TotalNumberCP 20 and 13 entries, last is 13 and a request for
    // 15 is brought down to 13 below.
    const int last = std::min(TotalNumberCP, int(allCheckpoint.size()));
    if (last < 1) {
        sky::Log::error("MissionKrank: the scene has no checkpoints");
        return;
    }
    // The run indexes its checkpoints by this number; a value from a debug panel or a stale
    // save must not reach past them.
    spawnCP = std::clamp(spawnCP, 1, last);
    for (int i = 1; i <= last; ++i)
        if (auto* c = checkpoint(i)) {
            c->ActiveHideObject(false);
            c->ActiveHideObjectPersistOneMoreCP(false);
        }

    RunDisplay* ui = RunLinks::display();
    if (spawnCP > 1) {
        InOneGO = false;
        Config::MissionStep = Config::mstepInGame;
        // The clock keeps its value across a respawn and grows by the penalty: 42.5 s becomes 45.5
        // s with a penalty of 3. A reset to checkpoint 1 leaves it alone, as StartRace sets it.
        currentTime += float(PenalityRespawn);
        if (ui) {
            ui->SetTime(currentTime);
            ui->SetPenality("RESPAWN\n+" + std::to_string(PenalityRespawn) + "sec", kRed);
        }
    } else {
        InOneGO = true;
        CloseBarrier();
        Config::MissionStep = Config::mstepNone;
    }

    RunCar* car = RunLinks::car();
    if (car) car->ResetAndRepare();
    if (ui) {
        ui->SetDisableMission();
        ui->SetCoins(float(Config::COINS));
        ui->cancelScheduled();
    }
    // Drops calls still pending from the last attempt. An OpenBarrier left over from StartRace
    // would otherwise reopen the barrier just closed.
    cancelInvoke();

    CurrentCheck = checkpoint(spawnCP);
    LastCheck = spawnCP > 1 ? checkpoint(spawnCP - 1) : nullptr;
    CheckpointKrank* cur = CurrentCheck.get();
    if (!cur) return;
    cur->SetActive(true);
    cur->ActiveHideObject(true);
    cur->ActiveHideObjectPersistOneMoreCP(true);
    if (auto* prev = LastCheck.get()) prev->ActiveHideObjectPersistOneMoreCP(true);

    if (Config::DEBUG)
        if (sky::GameObject* stale = sky::GameObject::find("addCP" + std::to_string(cur->CP)))
            sky::GameObject::destroyImmediate(stale);
    createAdditional(cur->CP);

    if (auto* mm = Config::myMissionManager.get()) mm->SpawnCarCP(cur->spawnPosition(), cur->spawnRotation());
    applySectionLimit(*cur);

    Nos = cur->NoNos ? 0.0f : 1.0f;
    if (ui) {
        ui->SetNosFill(Nos);
        ui->SetCPNoNos(cur->NoNos);
        ui->SetCP(cur->CP);
        ui->SetTime(currentTime);
    }
    spawnCharacter();
}

// A MaxSpeed of 0 or less puts the default back. Otherwise the limit is set, and announced only
// below kDefaultLimit: 120 is set and announced, 250 is set silently.
void MissionKrank::applySectionLimit(const CheckpointKrank& c) {
    RunCar* car = RunLinks::car();
    if (c.MaxSpeed > 0) {
        if (car) car->SetCustomMaxspeed(c.MaxSpeed);
        if (c.MaxSpeed < kDefaultLimit)
            if (RunDisplay* ui = RunLinks::display()) ui->ChangeSpeed();
    } else if (car) {
        car->SetDefaultMaxspeed();
    }
}

void MissionKrank::createAdditional(int cp) {
    if (auto* old = goAdditionalCurrentCheck.get()) sky::GameObject::destroy(old);
    goAdditionalCurrentCheck = nullptr;
    if (cp < 1 || cp > int(allAddCP.size()) || allAddCP[size_t(cp - 1)].empty()) return;
    goAdditionalCurrentCheck = sky::Resources::instantiate(allAddCP[size_t(cp - 1)]);
}

void MissionKrank::spawnCharacter() {
    if (auto* old = Config::MyCharacterGO.get()) sky::GameObject::destroyImmediate(old);
    RunCar* car = RunLinks::car();
    sky::GameObject* carGo = car ? car->carObject() : nullptr;
    if (!carGo) return;
    const std::string path = "character/Character" + std::to_string(PrefKeys::charId.get());
    if (!sky::Resources::has(path)) return; // a scene without the on-foot driver
    // The driver faces 35 degrees off the car's heading: a car at 90 gives 125.
    const float yaw = carGo->transform().eulerAngles().y + 35.0f;
    sky::GameObject* ch = sky::Resources::instantiate(path, car->characterSpawnPoint(),
                                                      sky::Quaternion::euler({0, yaw, 0}));
    if (ch) ch->setName("Character");
}

void MissionKrank::RetryStartRace() {
    if (RunScreens* s = RunLinks::screens()) s->ResetStatusInterractCar();
    RunDisplay* ui = RunLinks::display();
    if (InOneGO) {
        if (ui) ui->SetInOneGo(0);
    } else {
        RS += 1;
        if (ui) {
            ui->SetEnableMission();
            ui->SetInOneGo(RS);
        }
        playMusic();
    }
    if (RunCharacter* ch = RunLinks::character()) ch->setForceGetInCar(true);
    HideControl();
    invoke("ShowControl", kIntroLength);
    if (RunCamera* cam = RunLinks::camera()) cam->ChangeControlFocus(Config::PlayerControlEnum::Character, true);
}

void MissionKrank::StartRace() {
    // Lets only the first call through; a second one would put the clock back to -4 and schedule
    // the barrier again.
    if (Config::MissionStep != Config::mstepNone) return;
    Config::MissionStep = Config::mstepInGame;
    currentTime = kCountdownStart;
    InOneGO = true;
    RS = 0;
    if (RunDisplay* ui = RunLinks::display()) ui->StartRace();
    // With the clock starting at -4 and this delay of 3 s, the barrier opens at about -1 if update
    // runs throughout.
    invoke("OpenBarrier", kBarrierDelay);
    playMusic();
}

void MissionKrank::update() {
    if (Config::MissionStep != Config::mstepInGame || Config::Step != Config::stepInGame) return;
    const float dt = sky::Time::deltaTime();
    RunCar* car = RunLinks::car();
    RunDisplay* ui = RunLinks::display();
    const CheckpointKrank* cur = CurrentCheck.get();
    const bool noNos = cur && cur->NoNos;

    if (car) {
        // Nitro starts only with the throttle above 0.8 but then stays on until the command is
        // released, even if the throttle drops.
        if (car->wantToUseNos() && car->throttleInput() > 0.8f) isUsingNos = true;
        else if (!car->wantToUseNos()) isUsingNos = false;
    }
    if (noNos) Nos = 0;
    // An empty gauge does not clear isUsingNos, so there is no refill while the command is held.
    // After release it refills only on the ground: from 0.4 at 1.5 per second it takes 0.4 s.
    if (isUsingNos) {
        Nos -= dt * SpeedUseNos;
        if (Nos <= 0) {
            Nos = 0;
            if (car) car->SetNosSpeed(false);
        }
        if (ui) ui->SetNosFill(Nos);
    } else if (!noNos && Nos < 1 && car && car->isGrounded()) {
        // No refill at all in a no-nitro section: a gauge refilled for one frame would let a
        // held nitro command engage for that frame.
        Nos = std::min(1.0f, Nos + dt * SpeedRecoveryNos);
        if (ui) ui->SetNosFill(Nos);
    }
    currentTime += dt;
    if (ui) ui->SetTime(currentTime);
}

// Rewards and records come from CurrentCheck, while the win test and the next number come from
// check, so the results agree only if both are the same checkpoint. check stands in when
// CurrentCheck is null.
void MissionKrank::GetCheckpoint(CheckpointKrank& check) {
    CheckpointKrank* c = CurrentCheck.get();
    if (!c) c = &check;
    bestCp = bestTime = false;
    if (PrefKeys::bestcp.get() < c->CP) {
        bestCp = true;
        PrefKeys::bestcp.set(c->CP);
    }
    timeEndCP = currentTime;
    const FloatPref split = PrefKeys::cpTime(c->CP);
    const float b = split.get();
    // A stored 0 means no time yet. b keeps the old best past the set, so a 60 s pass against a
    // stored 62 s stores 60 and shows -2; a first pass shows 0.
    if (b == 0 || b > currentTime) {
        bestTime = true;
        split.set(currentTime);
    }
    Config::COINS += c->Coins;
    PrefKeys::coins.set(Config::COINS);

    RunDisplay* ui = RunLinks::display();
    if (check.CP < TotalNumberCP) {
        if (ui) {
            // The total already includes this reward, so it is taken off again: 150 coins plus 20
            // passes 150 and 20. The delayed AddCoins touches only the display, so cancelling it
            // loses no coins.
            ui->SetCoinsEarn(float(Config::COINS - c->Coins), float(c->Coins));
            ui->ShowCheckpointTime(currentTime, b != 0 ? currentTime - b : 0.0f);
        }
        invoke("AddCoins", kCoinAnimDelay);
        if (c->NoNos) {
            Nos = 1;
            if (ui) ui->SetNosFill(1);
        }
        c->ActiveHideObject(false);
        // Lasting objects outlive their checkpoint by one: passing 5 hides those of 4 and keeps
        // those of 5.
        if (auto* prev = LastCheck.get()) prev->ActiveHideObjectPersistOneMoreCP(false);
        LastCheck = c;
        CurrentCheck = checkpoint(check.CP + 1);
        if (CheckpointKrank* next = CurrentCheck.get()) {
            next->SetActive(true);
            next->ActiveHideObject(true);
            next->ActiveHideObjectPersistOneMoreCP(true);
            if (ui) ui->SetCP(next->CP);
            createAdditional(next->CP);
            applySectionLimit(*next);
            if (next->NoNos) {
                Nos = 0;
                if (ui) ui->SetNosFill(0);
            }
            if (ui) ui->SetCPNoNos(next->NoNos);
        } else {
            sky::Log::error("MissionKrank: checkpoint " + std::to_string(check.CP + 1) + " is missing");
        }
    } else {
        Config::STARS += 3;
        PrefKeys::stars.set(Config::STARS);
        if (auto* music = audioBackground.get()) music->stop();
        if (auto* mm = Config::myMissionManager.get()) mm->WinMission();
    }
    PrefKeys::saveAll();
}

void MissionKrank::GetBonusTime() {
    if (auto* s = audioBonus.get()) s->play();
    currentTime -= float(BonusTimeTime);
    if (RunDisplay* ui = RunLinks::display())
        ui->SetPenality("BONUS\n-" + std::to_string(BonusTimeTime) + "sec", kGreen);
}

void MissionKrank::GetBonusNos() {
    if (auto* s = audioBonus.get()) s->play();
    Nos = 1;
    if (RunDisplay* ui = RunLinks::display()) {
        ui->SetNosFill(1);
        ui->SetBonusNos();
    }
    // update cuts the nitro speed when the gauge runs out, so a command still held is given it
    // back here.
    if (RunCar* car = RunLinks::car())
        if (car->wantToUseNos()) car->SetNosSpeed(true);
}

void MissionKrank::OpenBarrier() {
    if (auto* a = animBarrier.get()) a->SetBool("Open", true);
    if (auto* block = colisionStart.get()) block->setActive(false);
}

void MissionKrank::CloseBarrier() {
    if (auto* a = animBarrier.get()) a->SetBool("Open", false);
    if (auto* block = colisionStart.get()) block->setActive(true);
}

void MissionKrank::HideControl() {
    hideControls();
    Config::Step = Config::stepIntroCam;
}

// Play does not start yet: the clock waits until the step becomes stepInGame, which in
// RouterStandIn takes the first throttle or nitro command.
void MissionKrank::ShowControl() { Config::Step = Config::stepInGameButNotReady; }

void MissionKrank::AddCoins() {
    if (RunDisplay* ui = RunLinks::display()) ui->AddCoins();
}

void MissionKrank::playMusic() {
    if (auto* music = audioBackground.get()) music->play();
}
