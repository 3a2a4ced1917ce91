-- POSTs stage ranking requests of every stage, each from a seeded owner with its key.
local owners = tonumber(os.getenv("BENCH_OWNERS") or "100000")
function request()
  local owner = math.random(1, owners)
  local body = string.format("&type=1&area_no=%d&stage_no=%d&ownerNo=%d&key=%032x",
    math.random(1, 6), math.random(1, 10), owner, owner)
  return wrk.format("POST", "/stage_ranking.php",
    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
