// The reverb engine: rate and reverberation-time changes, the per-sample reference step and
// the block engine that reproduces it.
#include "tovra/reverb/reverb_dsp.h"

#include <algorithm>
#include <cmath>

#include "tovra/reverb/lanes.h"

namespace tovra::reverb {

void reverbDSP::setRate(double newRate) {
  if (!(newRate > 0 && newRate <= kMaximumRate) || newRate == rate) {
    return;
  }
  rate = newRate;
  network.setRate(rate);
  jc.setRate(rate);
  prc.setRate(rate);
  t60 = 0;
}

void reverbDSP::setT60(float seconds) {
  if (!(seconds > 0 && std::isfinite(seconds)) || seconds == t60) {
    return;
  }
  t60 = seconds;
  if (rate == 0) {
    return;  // no delay lines yet; setRate marks the feedbacks stale anyway
  }
  for (combTap& c : network.comb) {
    c.setT60(seconds, rate);
  }
  for (combTap& c : jc.comb) {
    c.setT60(seconds, rate);
  }
  for (combTap& c : prc.comb) {
    c.setT60(seconds, rate);
  }
  prc.reset();
}

Frame reverbDSP::sample(int algorithm, float left, float right, float mix) noexcept {
  const double l = f64(left);
  const double r = f64(right);
  const float mono = f32(0.5 * (l + r));
  double wetLeft = 0;
  double wetRight = 0;
  Frame wet;
  switch (algorithm) {
    case 0:
      wet = network.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 1:
      wet = jc.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 2:
      wet = prc.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 3:
    case 4: {
      // JC on the plain sum, the second reverberator on the difference with its outputs
      // crossed. The halved sums stay in 64 bits until the output rounds them.
      const Frame j = jc.sample(f32(l + r), mix);
      const Frame s =
          algorithm == 3 ? network.sample(f32(l - r), mix) : prc.sample(f32(l - r), mix);
      wetLeft = 0.5 * (f64(j.left) + f64(s.right));
      wetRight = 0.5 * (f64(j.right) + f64(s.left));
      break;
    }
    default:
      break;
  }
  return {f32(f64(kOutputWet) * wetLeft + f64(kOutputDirect) * l),
          f32(f64(kOutputWet) * wetRight + f64(kOutputDirect) * r)};
}

void reverbDSP::process(int algorithm, const float* inL, const float* inR, float* outL, float* outR,
                        int n, float mix) noexcept {
  if (rate == 0) {
    // No delay lines yet: the block routines need them, the reference step does not.
    for (int i = 0; i < n; ++i) {
      const Frame out = sample(algorithm, inL[i], inR[i], mix);
      outL[i] = out.left;
      outR[i] = out.right;
    }
    return;
  }
  for (int start = 0; start < n; start += kBlockLength) {
    const int count = std::min(kBlockLength, n - start);
    processChunk(algorithm, inL + start, inR + start, outL + start, outR + start, count, mix);
  }
}

void reverbDSP::processChunk(int algorithm, const float* inL, const float* inR, float* outL,
                             float* outR, int n, float mix) noexcept {
  using lanes::load;
  using lanes::roundToFloat;
  using lanes::store;
  // Every input of the chunk is read here, before any output is written.
  double* l = work.left;
  double* r = work.right;
  lanes::widen(inL, l, n);
  lanes::widen(inR, r, n);
  double* wetLeft = work.wetLeft;
  double* wetRight = work.wetRight;
  double* first = work.first;
  switch (algorithm) {
    case 0:
    case 1:
    case 2:
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        store(first + i, roundToFloat(0.5 * (load<V>(l + i) + load<V>(r + i))));  // mono
      });
      if (algorithm == 0) {
        network.process(first, mix, wetLeft, wetRight, n);
      } else if (algorithm == 1) {
        jc.process(first, mix, wetLeft, wetRight, n);
      } else {
        prc.process(first, mix, wetLeft, wetRight, n);
      }
      break;
    case 3:
    case 4: {
      double* second = work.second;
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        store(first + i, roundToFloat(load<V>(l + i) + load<V>(r + i)));
        store(second + i, roundToFloat(load<V>(l + i) - load<V>(r + i)));
      });
      jc.process(first, mix, wetLeft, wetRight, n);
      double* sl = work.secondLeft;
      double* sr = work.secondRight;
      if (algorithm == 3) {
        network.process(second, mix, sl, sr, n);
      } else {
        prc.process(second, mix, sl, sr, n);
      }
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        const V jl = load<V>(wetLeft + i);
        store(wetLeft + i, 0.5 * (jl + load<V>(sr + i)));
        store(wetRight + i, 0.5 * (load<V>(wetRight + i) + load<V>(sl + i)));
      });
      break;
    }
    default:
      std::fill(wetLeft, wetLeft + n, 0.0);
      std::fill(wetRight, wetRight + n, 0.0);
      break;
  }
  const double wetGain = f64(kOutputWet);
  const double directGain = f64(kOutputDirect);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    store(wetLeft + i, wetGain * load<V>(wetLeft + i) + directGain * load<V>(l + i));
    store(wetRight + i, wetGain * load<V>(wetRight + i) + directGain * load<V>(r + i));
  });
  lanes::narrow(wetLeft, outL, n);
  lanes::narrow(wetRight, outR, n);
}

}  // namespace tovra::reverb
