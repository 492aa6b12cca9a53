-- expect-exit: 1
-- expect-output: report_failed_check\.lua:7: CheckEq failed: coins after the purchase: expected 150, got 0
-- A broken check stops the run with the script's file and line and both values.
SetPref('TotalMoney', 0)
Advance(0.5)
local coins = Pref('TotalMoney')
CheckEq(coins, 150, 'coins after the purchase')
Fail('never reached')
