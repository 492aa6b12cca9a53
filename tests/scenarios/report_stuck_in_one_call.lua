-- expect-exit: 1
-- time-limit: 1
-- expect-output: FAIL .*report_stuck_in_one_call\.lua: time limit of 1 s reached inside one call
-- A script stuck inside one call of the language's library, where no instruction count reaches
-- the time limit's check, is still stopped at the limit.
string.find(string.rep('a', 100000), '.-.-.-.-.-b')
