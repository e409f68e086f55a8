#pragma once
/// The sound synthesiser in one include: signals and their mixing, oscillators, noise,
/// envelopes, filters, echo, note names, the sequencer and a ready-made instrument.
/// Sounds are composed at start-up and turned into clips with Signal::ToClip.
#include "engine/audio/Adsr.h"
#include "engine/audio/Biquad.h"
#include "engine/audio/Echo.h"
#include "engine/audio/ExpDecay.h"
#include "engine/audio/Instrument.h"
#include "engine/audio/Noise.h"
#include "engine/audio/Notes.h"
#include "engine/audio/OnePole.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Signal.h"
