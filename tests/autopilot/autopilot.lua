-- The test autopilot: drives the player vehicle of a loaded game scene along its course through the
-- player's own input (the "Vertical" and "Horizontal" axes, as a stick gives them), never through
-- the vehicle's fields.
--
-- The route is the course builder's road: the road slabs under /Level/Course/Pieces in driving
-- order (each piece's group holds them in the order they are laid), so the autopilot follows turns,
-- loops and kickers as built. Steering aims at a point ahead on the route, measured in the vehicle's
-- own frame, so it holds on slopes and upside down in a loop. Speed follows the piece ahead: full
-- throttle into jumps, loops and vertical ramps (each is sized for the top speed its zone gives),
-- a cornering speed before turns, a crawl into the parking bay.
local M = {}

local function Rotate(q, v)
  -- v' = q v q*, with q = {x, y, z, w}
  local qx, qy, qz, qw = q.x, q.y, q.z, q.w
  local tx = 2 * (qy * v.z - qz * v.y)
  local ty = 2 * (qz * v.x - qx * v.z)
  local tz = 2 * (qx * v.y - qy * v.x)
  return Vec3(v.x + qw * tx + (qy * tz - qz * ty), v.y + qw * ty + (qz * tx - qx * tz),
              v.z + qw * tz + (qx * ty - qy * tx))
end
local function Inverse(q) return {x = -q.x, y = -q.y, z = -q.z, w = q.w} end

local function Dist(a, b) return (a - b):Length() end

local kRoadNames = {Road = true, Ramp = true, Takeoff = true, Deck = true, WayDown = true}
local function IsRoad(name)
  return kRoadNames[name] or name:match('^Loop %d+$') or name:match('^Kicker %d+$')
end

-- Pieces the vehicle must take at its full speed: the zone at their foot sets the top speed they are
-- sized for.
-- Speeds (km/h) the stunt pieces are built for: a jump is sized for its ramp zone's 250, a vertical
-- ramp for 200, a loop needs all the speed there is.
local kPieceSpeed = {jump = 235, vertical = 190, loop = 400, speed = 400}

-- The route: one point per road slab, on its top surface, with the piece it belongs to.
function M.Route()
  local route = {}
  for _, group in ipairs(Find('/Level/Course/Pieces'):Children()) do
    local index, kind = group.Name:match('^(%d+) (%a+)$')
    if index then
      for _, part in ipairs(group:Children()) do
        if IsRoad(part.Name) and part:Component('MeshRenderer') then
          local up = Rotate(part.Rotation, Vec3(0, 1, 0))
          local size = part.MeshRenderer.size
          local fwd = Rotate(part.Rotation, Vec3(0, 0, 1))
          local p = part.Position + up * 0.5
          -- Long slabs give points along their length, so the aim point never jumps far ahead.
          local n = math.max(1, math.floor(size.z / 8))
          for k = 1, n do
            local t = (k - 0.5) / n - 0.5
            route[#route + 1] = {pos = p + fwd * (t * size.z), kind = kind, piece = tonumber(index), name = part.Name}
          end
        end
      end
    end
  end
  -- Hazards on the road (fail volumes and blocks that cost health): the points beside one move to
  -- its free side, with room for the vehicle.
  local hazards = {}
  for _, group in ipairs(Find('/Level/Course/Pieces'):Children()) do
    local kind = group.Name:match('^%d+ (%a+)$')
    if kind == 'fail' or kind == 'obstacle' then
      for _, part in ipairs(group:Children()) do
        if part.Name == 'LevelFail' or part.Name == 'Obstacle' then
          hazards[#hazards + 1] = {pos = part.Position, rot = part.Rotation, size = part.BoxCollider.size}
        end
      end
    end
  end
  -- One side per hazard: away from it as seen from the road centre beside it (left when centred).
  for _, h in ipairs(hazards) do
    local nearest, nd = nil, math.huge
    for _, p in ipairs(route) do
      local d = Dist(p.pos, h.pos)
      if d < nd then nearest, nd = p, d end
    end
    local l = Rotate(Inverse(h.rot), nearest.pos - h.pos)
    h.side = l.x > 0.5 and 1 or -1
  end
  for _, p in ipairs(route) do
    for _, h in ipairs(hazards) do
      local l = Rotate(Inverse(h.rot), p.pos - h.pos)
      local hw = h.size.x / 2 + 2.6
      local reach = math.abs(l.z) - h.size.z / 2
      if reach < 24 and math.abs(l.x) < hw and math.abs(l.y) < 6 then
        -- Full clearance alongside the hazard, eased in over the 20 m before and after it.
        local ease = math.max(0, math.min(1, (24 - reach) / 20))
        p.pos = p.pos + Rotate(h.rot, Vec3((h.side * hw - l.x) * ease, 0, 0))
      end
    end
  end
  return route
end

-- Allowed speed (km/h) at each route point, then lowered backwards so the vehicle can brake to it.
local function SpeedPlan(route, opts)
  local allowed = {}
  for i, p in ipairs(route) do
    local v = opts.cruise
    if kPieceSpeed[p.kind] then v = kPieceSpeed[p.kind] end
    if p.kind == 'parking' then v = 45 end
    allowed[i] = v
  end
  -- Corners: heading change over the next points gives the radius; lateral grip of ~0.9 g.
  for i = 2, #route - 1 do
    local a, b, c = route[i - 1].pos, route[i].pos, route[i + 1].pos
    local u = Vec3(b.x - a.x, 0, b.z - a.z)
    local w = Vec3(c.x - b.x, 0, c.z - b.z)
    if u:Length() > 0.1 and w:Length() > 0.1 and route[i].kind == 'straight' then
      local cos = math.max(-1, math.min(1, u:Normalized():Dot(w:Normalized())))
      local ang = math.acos(cos)
      if ang > 0.01 then
        local r = (u:Length() + w:Length()) / 2 / ang
        allowed[i] = math.min(allowed[i], math.sqrt(opts.grip * 9.81 * r) * 3.6)
      end
    end
  end
  -- Braking: v^2 = v_next^2 + 2 a d, with a deceleration of opts.decel m/s^2.
  for i = #route - 1, 1, -1 do
    local d = Dist(route[i].pos, route[i + 1].pos)
    local vn = allowed[i + 1] / 3.6
    local vmax = math.sqrt(vn * vn + 2 * opts.decel * d) * 3.6
    if vmax < allowed[i] then allowed[i] = vmax end
  end
  return allowed
end

-- Closes the pages that stand before play (the help page, the control choice).
function M.StartPlay()
  for _ = 1, 3 do
    Advance(0.2)
    local help = TryFind('/InGameUI/Pages/Help', true)
    if help and help.ActiveInHierarchy then Click('/InGameUI/Pages/Help/GotIt') end
    local choice = TryFind('/InGameUI/ControlSelection', true)
    if choice and choice.ActiveInHierarchy then Click('/InGameUI/ControlSelection/Panel/Done') end
  end
  Advance(0.2)
end

-- Drives to the end of the route. opts.done() ends the drive (a completed level); opts.timeout in
-- seconds of game time. Returns the seconds driven.
function M.Drive(opts)
  opts = opts or {}
  opts.cruise = opts.cruise or 130
  opts.grip = opts.grip or 0.8
  opts.decel = opts.decel or 7
  opts.lookahead = opts.lookahead or 9
  local car = FindWithTag('Player')
  local vpc = car.VehiclePhysicsController
  local route = M.Route()
  Check(#route > 2, 'the course has a road')
  local plan = SpeedPlan(route, opts)
  local at = 1
  local started = GameTime()
  local stuckSince, lastProgress = GameTime(), 1
  local done = opts.done or function() return false end
  -- The bay is driven into front first and held with the front marker in its far trigger: the stop
  -- point is 1.7 m past the bay's centre.
  local bay = TryFind('ParkingBay')
  local stop = nil
  if bay then stop = bay.Position + Rotate(bay.Rotation, Vec3(0, 0, 1.7)) end
  WaitUntil(function()
    if done() then return true end
    -- The blueprint help page holds the game until a player closes it.
    local help = TryFind('/InGameUI/Pages/BluePrintHelp', true)
    if help and help.ActiveInHierarchy then
      if IsClickable('/InGameUI/Pages/BluePrintHelp/GotIt') then Click('/InGameUI/Pages/BluePrintHelp/GotIt') end
      stuckSince = GameTime()
      return false
    end
    local pos = car.Position
    -- Advance along the route: the nearest point among the next few.
    local best, bestD = at, Dist(pos, route[at].pos)
    for k = at + 1, math.min(#route, at + 12) do
      local d = Dist(pos, route[k].pos)
      if d < bestD then best, bestD = k, d end
    end
    at = best
    if at > lastProgress then lastProgress, stuckSince = at, GameTime() end
    if GameTime() - stuckSince > (opts.stuckSeconds or 12) then
      local p = route[at]
      Fail(string.format('the autopilot is stuck on piece %d (%s, %s) at (%.0f, %.0f, %.0f), %.0f km/h', p.piece, p.kind,
                         p.name, pos.x, pos.y, pos.z, vpc.currentSpeed))
    end
    if os.getenv('KR_AUTOPILOT_TRACE') and FrameCount() % 30 == 0 then
      print(string.format('%.1f s piece %d %s %s speed %.0f plan %.0f pos (%.0f %.0f %.0f) health %s', GameTime() - started,
                          route[at].piece, route[at].kind, route[at].name, vpc.currentSpeed, plan[at], pos.x, pos.y, pos.z,
                          tostring(TryFindComponent('GameManager') and FindComponent('GameManager').playerHealth)))
    end
    -- Aim: the first route point at least `lookahead` metres away.
    local aim = #route
    for k = at, #route do
      if Dist(pos, route[k].pos) >= opts.lookahead then aim = k; break end
    end
    local target = route[aim].pos
    local parking = stop and route[at].kind == 'parking' and Dist(pos, stop) < 40
    if parking then target = stop + Rotate(bay.Rotation, Vec3(0, 0, 6)) end
    local to = Rotate(Inverse(car.Rotation), target - pos)
    local steer = math.atan(to.x, math.max(0.1, to.z))
    SetAxis('Horizontal', math.max(-1, math.min(1, steer * 2.2)))
    local speed = vpc.currentSpeed
    local want = plan[math.min(#route, at + 1)]
    if parking then
      local ahead = Rotate(Inverse(bay.Rotation), stop - pos).z
      want = math.min(want, math.sqrt(2 * 1.5 * math.max(0, ahead)) * 3.6)
      if ahead < 0.3 then
        SetAxis('Horizontal', 0)
        SetAxis('Vertical', vpc.currentSpeed > 1 and -1 or 0)
        stuckSince = GameTime()
        return false
      end
    end
    if speed < want - 3 then SetAxis('Vertical', 1)
    elseif speed > want + 8 then SetAxis('Vertical', -1)
    else SetAxis('Vertical', 0.3) end
    if opts.onFrame then opts.onFrame(at, route) end
    return false
  end, opts.timeout or 240, 'the autopilot to reach the end of the course')
  SetAxis('Horizontal', 0)
  SetAxis('Vertical', 0)
  return GameTime() - started
end

return M
