#pragma once
// A headless world with the run-wide front-end partners (preference manager, menu sound manager)
// and helpers to build a screen's scene objects in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/PlayerPrefsManager.h"
#include "frontend/SoundManager.h"

class FrontEndFixture : public testing::Test {
 protected:
  FrontEndFixture() {
    world.CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();
    engine::SceneObject& soundObject = world.CreateObject("SoundManager");
    soundObject.SetActive(false);
    auto& sound = soundObject.AddComponent<SoundManager>();
    sound.buttonClickSource =
        &world.CreateObject("Click", &soundObject.transform()).AddComponent<engine::AudioSource>();
    sound.menuMusicSource =
        &world.CreateObject("Music", &soundObject.transform()).AddComponent<engine::AudioSource>();
    soundObject.SetActive(true);
    capture.Clear();  // the start-up hand-over to the main menu is not under test
  }

  engine::PrefStore& store() { return world.System<engine::Prefs>().store(); }

  // An object that starts inactive, so that its components' fields can be set before their
  // creation hooks run (as a scene load does).
  engine::SceneObject& Inactive(const std::string& name) {
    engine::SceneObject& object = world.CreateObject(name);
    object.SetActive(false);
    return object;
  }
  engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent) {
    return world.CreateObject(name, &parent.transform());
  }
  template <class T>
  T& Add(const std::string& name, engine::SceneObject& parent) {
    return Child(name, parent).AddComponent<T>();
  }

  engine::LogCapture capture;
  engine::World world;
};
