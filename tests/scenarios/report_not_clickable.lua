-- expect-exit: 1
-- expect-output: report_not_clickable\.lua:5: Click: /Canvas/Locked cannot be clicked: not interactable
-- Clicking a button that a player could not click fails and says why.
LoadScene('TestScript')
Click('Locked')
